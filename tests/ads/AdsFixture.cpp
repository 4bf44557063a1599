#include "tests/ads/AdsFixture.h"

#include "engine/http/Http.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"

namespace ads_test {
namespace {

engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform().SetParent(&parent->transform());
  return go;
}

// camera first, then the holder of the pressable picture (one level deeper for the full screen)
void MakePanel(engine::GameObject* root, const std::string& name, bool deeper) {
  engine::GameObject* panel = Child(root, name);
  Child(panel, "Camera")->AddComponent<engine::Camera>();
  engine::GameObject* holder = Child(panel, "Holder");
  // The full-screen picture ends up at Holder/Frame/Picture, the others at Holder/Picture;
  // Pressable walks the same two shapes.
  if (deeper) holder = Child(holder, "Frame");
  Child(holder, "Picture")->AddComponent<engine::SpriteRenderer>();
  panel->SetActive(false);
}

}  // namespace

engine::GameObject* AdsTest::MakeMediatorObject(const std::function<void(KelvanePlugin&)>& configure) {
  engine::GameObject* root = engine::GameObject::Create("KelvanePlugin");
  // Three fillers take child positions 0 to 2, so the banner, full-screen and icon panels land on
  // 3, 4 and 5.
  for (int i = 0; i < 3; ++i) Child(root, "Other" + std::to_string(i));
  MakePanel(root, "OurAdsBanner", false);
  MakePanel(root, "OurAdsFullScreen", true);
  MakePanel(root, "OurAdsIcon", false);
  // Added last, so all six children are already in place when the component is created.
  root->AddComponent<KelvanePlugin>([&](KelvanePlugin& k) { configure(k); });
  return root;
}

void AdsTest::SetUp() {
  testing_support::HarnessOptions o;
  // The maker reads configure when the scene loads, not here, so a test can still assign it
  // between SetUp and Boot.
  o.buildList = {{"Home", [this] { MakeMediatorObject(configure); }},
                 {"Page", [] { engine::GameObject::Create("PageThing"); }},
                 {"Other", [] { engine::GameObject::Create("OtherThing"); }}};
  Restart(std::move(o));
  tapsell = platform::ScriptedTapsell::Create();
  deema = std::make_shared<platform::ScriptedDeema>();
  adivery = platform::ScriptedAdivery::Create();
  toast = std::make_shared<platform::RecordingToast>();
  events = std::make_shared<platform::RecordingProgressionAnalytics>();
  systemService = std::make_shared<platform::RecordingSystem>();
  platform::Services::SetTapsell(tapsell);
  platform::Services::SetDeema(deema);
  platform::Services::SetAdivery(adivery);
  platform::Services::SetToast(toast);
  platform::Services::SetProgressionAnalytics(events);
  platform::Services::SetSystem(systemService);
  auto transport = std::make_unique<engine::ScriptedTransport>();
  // Borrowed pointer, taken before ownership moves to Http below.
  net = transport.get();
  engine::Http::Install(std::move(transport));
}

KelvanePlugin& AdsTest::Boot() {
  engine::SceneManager::LoadScene(0);
  Step();
  KelvanePlugin* k = KelvanePlugin::USE.get().get();
  // The result is a reference, so a missing mediator has to stop the test here.
  if (!k) throw std::logic_error("no mediator after boot");
  return *k;
}

void AdsTest::ChangeScene(int buildIndex) {
  engine::SceneManager::LoadScene(buildIndex);
  Step();
}

// Both action and type must match; the recorded order is kept.
std::vector<Ad> AdsTest::AdEvents(AdAction action, AdType type) const {
  std::vector<Ad> out;
  for (const Ad& a : events->ads)
    if (a.action == action && a.type == type) out.push_back(a);
  return out;
}

std::vector<std::string> AdsTest::SdkNames(AdAction action, AdType type) const {
  std::vector<std::string> out;
  for (const Ad& a : AdEvents(action, type)) out.push_back(a.sdkName);
  return out;
}

std::vector<std::string> AdsTest::Toasts() const {
  std::vector<std::string> out;
  for (const auto& t : toast->shown) out.push_back(t.text);
  return out;
}

// Null when there is no mediator.
engine::GameObject* AdsTest::Panel(int child) {
  KelvanePlugin* k = KelvanePlugin::USE.get().get();
  return k ? k->gameObject()->transform().GetChild(child)->gameObject() : nullptr;
}

engine::GameObject* AdsTest::Pressable(int child) {
  engine::GameObject* panel = Panel(child);
  // Child 0 of a panel is its camera, so 1 is the holder.
  engine::Transform* t = panel->transform().GetChild(1)->GetChild(0);
  if (child == 4) t = t->GetChild(0);
  return t->gameObject();
}

}  // namespace ads_test
