/*
 * Checks what Sprite::Create derives from a texture, that the sprite shares ownership of it, and
 * that a null texture gives no sprite and an error line.
 */
#include "engine/media/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"

using engine::Sprite;
using engine::Texture;

TEST(SpriteTest, CoversTheWholeTextureAndIsPlacedByItsCentre) {
  auto texture = std::make_shared<Texture>(250, 80);
  const auto sprite = Sprite::Create(texture);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->rect(), (engine::Rect{0, 0, 250, 80}));
  EXPECT_EQ(sprite->pivot(), (engine::Vector2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
  // Size is pixels divided by pixels per unit: 250 / 100 = 2.5 and 80 / 100 = 0.8.
  EXPECT_FLOAT_EQ(sprite->size().x, 2.5f);
  EXPECT_FLOAT_EQ(sprite->size().y, 0.8f);
}

TEST(SpriteTest, SharesTheTextureWithItsOtherUsers) {
  auto texture = std::make_shared<Texture>(4, 4);
  const auto sprite = Sprite::Create(texture);
  // The weak pointer watches without owning, so after the reset just the sprite's own reference
  // can keep the texture alive.
  const std::weak_ptr<Texture> watch = texture;
  texture.reset();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(sprite->texture()->width(), 4);
}

TEST(SpriteTest, WithoutATextureThereIsNoSprite) {
  engine::LogCapture log;
  EXPECT_EQ(Sprite::Create(nullptr), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a texture"));
}
