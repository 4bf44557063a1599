/*
 * Builds the question's object tree and passes presses on to the gate. The root carries the canvas
 * and the overlay component; under it lie the shade and then the panel, which holds the title, the
 * question, the choices and the close control. Each control keeps a weak pointer to the gate, so a
 * press after the gate has gone does nothing. The component on the root reports when the tree is
 * destroyed from outside, unless the gate detached it first.
 */
#include "platform/gate/ParentalGateOverlay.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/gate/GateChallenge.h"
#include "platform/gate/ParentalGate.h"

namespace platform {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Above every canvas of the app and its pieces.
constexpr int kSortingOrder = 30000;
// Large controls: a grown-up's finger finds them at once.
constexpr Vector2 kChoiceSize{200, 170};
constexpr float kChoiceGap = 40;

GameObject* Element(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->AddComponent<engine::RectTransform>([&](engine::RectTransform& r) {
    r.anchoredPosition = at;
    r.sizeDelta = size;
  });
  return go;
}

// Callers pass the control's own size, so the centred text sits in the middle of the control.
void Label(GameObject* parent, const std::string& text, int fontSize, Vector2 size, Color color) {
  GameObject* go = Element(parent, "Label", {0, 0}, size);
  go->AddComponent<engine::Text>([&](engine::Text& t) {
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.rightToLeft = true;
    t.color = color;
  });
}

template <class OnPress>
void Control(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color fill,
             const std::string& text, int fontSize, OnPress onPress) {
  GameObject* go = Element(parent, name, at, size);
  go->AddComponent<engine::Image>([&](engine::Image& i) { i.color = fill; });
  auto* button = go->AddComponent<engine::Button>();
  button->onClick.AddListener(std::move(onPress));
  Label(go, text, fontSize, size, {1, 1, 1, 1});
}

}  // namespace

GameObject* ParentalGateOverlay::Build(const GateChallenge& challenge, std::weak_ptr<ParentalGate> gate) {
  GameObject* root = GameObject::Create(ParentalGate::kRootName);
  root->AddComponent<engine::Canvas>([](engine::Canvas& c) { c.sortingOrder = kSortingOrder; });
  root->AddComponent<engine::CanvasScaler>([](engine::CanvasScaler& s) {
    s.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Sizes and positions below are in units of this 1280 by 800 layout; a match of 0.5 weighs the
    // screen's width and height equally.
    s.referenceResolution = {1280, 800};
    s.matchWidthOrHeight = 0.5f;
  });
  // Sits on the root so that the end of the whole tree, for instance with its scene, reaches
  // OnDestroy.
  root->AddComponent<ParentalGateOverlay>([&](ParentalGateOverlay& o) { o.gate_ = gate; });

  // The shade takes every press that misses the panel, so nothing of the app behind it reacts.
  GameObject* shade = Element(root, "Shade", {0, 0}, {0, 0});
  auto* shadeRect = shade->GetComponent<engine::RectTransform>();
  // Anchors at opposite corners together with the zero size make the shade as large as the canvas
  // at any screen shape.
  shadeRect->anchorMin = {0, 0};
  shadeRect->anchorMax = {1, 1};
  shade->AddComponent<engine::Image>([](engine::Image& i) { i.color = {0.05f, 0.07f, 0.12f, 0.78f}; });

  // Positions of the panel's children count from its centre, so they have 520 units to each side
  // and 310 up and down.
  GameObject* panel = Element(root, "Panel", {0, 0}, {1040, 620});
  panel->AddComponent<engine::Image>([](engine::Image& i) { i.color = {0.98f, 0.96f, 0.90f, 1}; });

  GameObject* title = Element(panel, "Title", {0, 230}, {900, 70});
  title->AddComponent<engine::Text>([](engine::Text& t) {
    t.text = "فقط برای بزرگ‌ترها";
    t.fontSize = 44;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.rightToLeft = true;
    t.color = {0.55f, 0.18f, 0.12f, 1};
  });
  GameObject* question = Element(panel, "Question", {0, 130}, {960, 90});
  question->AddComponent<engine::Text>([&](engine::Text& t) {
    t.text = challenge.question;
    t.fontSize = 46;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.rightToLeft = true;
    t.color = {0.1f, 0.1f, 0.15f, 1};
  });

  // Four choices of 200 with three gaps of 40 span 920, inside the panel's 1040. The centres fall
  // at x = 360, 120, -120 and -360, so a fifth choice would need a wider panel or smaller
  // controls.
  const float span = GateChallenge::kChoices * kChoiceSize.x + (GateChallenge::kChoices - 1) * kChoiceGap;
  for (int i = 0; i < GateChallenge::kChoices; ++i) {
    // Right to left, as Persian reads: the first choice is the rightmost.
    const float x = span / 2 - kChoiceSize.x / 2 - static_cast<float>(i) * (kChoiceSize.x + kChoiceGap);
    // The name counts from 1, while the press reports the index from 0 that the gate compares with
    // `rightChoice`. The pointer is captured weakly so the overlay does not keep the gate alive.
    Control(panel, "Choice" + std::to_string(i + 1), {x, -60}, kChoiceSize, {0.16f, 0.42f, 0.70f, 1},
            PersianDigits(challenge.choices[static_cast<size_t>(i)]), 72, [gate, i] {
              if (auto g = gate.lock()) g->Choose(i);
            });
  }
  Control(panel, "Close", {0, -235}, {360, 100}, {0.45f, 0.45f, 0.50f, 1}, "بازگشت", 40, [gate] {
    if (auto g = gate.lock()) g->Close();
  });
  return root;
}

void ParentalGateOverlay::OnDestroy() {
  // The lock comes back empty after Detach, so a gate that closed the overlay itself hears
  // nothing. Otherwise the local pointer keeps the gate alive through the call, and the member is
  // cleared first so the report is made once.
  if (auto g = gate_.lock()) {
    gate_.reset();
    g->OverlayGone();
  }
}

}  // namespace platform
