/*
 * Gives the cross-promotion tests an overlay built in code, JSON answers like the host's, and a
 * view of the requests made. SetUp restarts the engine, loads the first scene and then installs
 * the recorder and transport. A test registers its answers through net, calls BuildOverlay and
 * lets frames or seconds pass. ImageUrl and ListUrl serve both for registering answers and for
 * counting requests, so the two sides agree on the addresses.
 */
#pragma once
// The cross-promotion overlay as a scene would carry it, its client, recording platform services and the
// scripted transport.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/CrossAds.h"
#include "ads/CrossServerConnectionController.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "tests/support/EngineTest.h"

namespace cross_test {

inline constexpr const char* kHost = "https://cross.test";
inline constexpr const char* kPackage = "com.storybook.test";

// A small valid PNG.
inline std::string PngBytes() {
  engine::Texture t(2, 2);
  t.SetPixel(0, 0, {255, 0, 0, 255});
  const std::vector<std::uint8_t> png = t.EncodeToPNG();
  return std::string(png.begin(), png.end());
}

// With an empty name this is the common prefix of all pictures, so Requests(ImageUrl("")) counts
// every picture download.
inline std::string ImageUrl(const std::string& icon) { return std::string(kHost) + "/storage/images/" + icon; }
inline std::string ListUrl(int market = 0) {
  return std::string(kHost) + "/ads_v2/" + std::to_string(market) + "/" + kPackage;
}

// One list item as the host serves it.
inline std::string Item(int type, int id, const std::string& icon, const std::string& url, int weight) {
  // Texts go in unescaped, so a quote or backslash in icon or url would break the JSON.
  return "{\"ads_type\":" + std::to_string(type) + ",\"id\":" + std::to_string(id) + ",\"icon\":\"" + icon +
         "\",\"url\":\"" + url + "\",\"weight\":" + std::to_string(weight) + "}";
}
inline std::string List(const std::vector<std::string>& items, const std::string& gameUrl = "", int orientation = 0) {
  std::string out = "{\"game_url\":\"" + gameUrl + "\",\"webview_orientation\":" + std::to_string(orientation) +
                    ",\"items\":[";
  // A comma goes before each item but the first; no items gives an empty array.
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]}";
}

engine::GameObject* AddPicture(engine::Transform& parent, const std::string& name, engine::Vector2 at = {});

// Builds "CrossAds" (children "EventSystem", "AdsCanvas/Panel/...") and the client on its own object.
// `settings` runs before Awake, as scene data would.
template <class Settings>
CrossAd::CrossAds* BuildOverlay(Settings settings) {
  using engine::GameObject;
  // Made first, so the client already exists when the overlay component is added at the end.
  GameObject* client = GameObject::Create("CrossServer");
  client->AddComponent<CrossAd::CrossServerConnectionController>();
  GameObject* root = GameObject::Create("CrossAds");
  GameObject::Create("EventSystem")->transform().SetParent(&root->transform(), false);
  GameObject* canvas = GameObject::Create("AdsCanvas");
  canvas->transform().SetParent(&root->transform(), false);
  GameObject* panel = GameObject::Create("Panel");
  panel->transform().SetParent(&canvas->transform(), false);
  // Adds an empty group under the panel. Tests reach it by path, such as AdsCanvas/Panel/Banner,
  // so a renamed group has to be renamed there too.
  auto group = [&](const char* name) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetParent(&panel->transform(), false);
    return g;
  };
  AddPicture(group("Banner")->transform(), "Picture");
  AddPicture(group("Icon")->transform(), "Picture");
  GameObject* vertical = group("vertical");
  GameObject* horizontal = group("Horizontal");
  // Five slots per list at their resting places: heights 300, 150, 0, -150 and -300 for the
  // vertical one, x from -400 to 400 in steps of 200 for the horizontal one.
  for (int i = 0; i < 5; ++i) {
    AddPicture(vertical->transform(), std::to_string(i), {0, 300.0f - 150.0f * static_cast<float>(i)});
    AddPicture(horizontal->transform(), std::to_string(i), {-400.0f + 200.0f * static_cast<float>(i), 20});
  }
  GameObject* quad = group("Quad");
  GameObject* quadPanel = GameObject::Create("Panel");
  quadPanel->transform().SetParent(&quad->transform(), false);
  GameObject* pages = GameObject::Create("Pages");
  pages->transform().SetParent(&quadPanel->transform(), false);
  GameObject* first = GameObject::Create("Quadpanel");
  first->transform().SetParent(&pages->transform(), false);
  first->AddComponent<engine::RectTransform>();
  AddPicture(pages->transform(), "Quad_image", {-110, 110});
  // Added once the whole tree stands, so the component finds its children. Host and package are
  // set before settings runs, which lets a test override them.
  return root->AddComponent<CrossAd::CrossAds>([&](CrossAd::CrossAds& c) {
    c.crossPromotionHost = kHost;
    c.PackageName = kPackage;
    settings(c);
  });
}

class CrossAdsTest : public testing_support::EngineTest {
 protected:
  // Three scenes, the first one active: the overlay comes with it and stays.
  void SetUp() override {
    testing_support::HarnessOptions o;
    // The scene makers are empty: each test builds the overlay itself, after registering its
    // answers.
    o.buildList = {{"first", [] {}}, {"second", [] {}}, {"third", [] {}}};
    Restart(std::move(o));
    engine::SceneManager::LoadScene(0);
    Step();
    Install();
  }
  void Install() {
    system = std::make_shared<platform::RecordingSystem>();
    platform::Services::SetSystem(system);
    auto scripted = std::make_unique<engine::ScriptedTransport>();
    // Kept as a borrowed pointer, since Http takes ownership in the next step.
    net = scripted.get();
    engine::Http::Install(std::move(scripted));
  }
  // Requests made to urls starting with `prefix`.
  int Requests(const std::string& prefix) const {
    // Counts from the installation of the transport on, so tests compare totals or take a
    // difference.
    int n = 0;
    for (const auto& r : net->requests()) n += r.request.url.starts_with(prefix) ? 1 : 0;
    return n;
  }
  // The matching addresses in the order they were requested, repeats included.
  std::vector<std::string> Urls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& r : net->requests())
      if (r.request.url.starts_with(prefix)) out.push_back(r.request.url);
    return out;
  }
  // Each name gets the same PNG, so pictures registered here differ by address and not by content.
  void AnswerPictures(const std::vector<std::string>& icons) {
    for (const std::string& icon : icons) net->Answer(ImageUrl(icon), engine::ScriptedAnswer::Ok(PngBytes()));
  }

  std::shared_ptr<platform::RecordingSystem> system;
  engine::ScriptedTransport* net = nullptr;
};

}  // namespace cross_test
