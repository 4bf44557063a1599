#include "tests/support/MenuScene.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "backend/ServerConnectionController.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/AnimationChapter.h"
#include "hub/AnimationItem.h"
#include "hub/CategoryItem.h"
#include "hub/GameplayController.h"
#include "hub/MainMenuController.h"
#include "hub/Manager.h"
#include "hub/ValuesPasser.h"
#include "shell/LoadingUIController.h"

namespace testing_support {
namespace {

using engine::GameObject;
using engine::RectTransform;
using K = MenuNodeKind;

constexpr std::string_view kItems = "MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView";
constexpr std::string_view kItemsNoBack = "MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollViewNoback";

}  // namespace

const std::vector<MenuNode>& MenuSceneNodes() {
  static const std::vector<MenuNode> nodes = {
      {"MenuCanvas", K::Canvas},
      {"MenuCanvas/GradeUI", K::Panel},
      {"MenuCanvas/GradeUI/Scroll View", K::ScrollView},
      {"MenuCanvas/GradeUI/Scroll View/Viewport", K::Panel},
      {"MenuCanvas/GradeUI/Scroll View/Viewport/Content", K::Content},
      {"MenuCanvas/CategoriesAndGamesUI", K::Panel, false},
      {"MenuCanvas/CategoriesAndGamesUI/TopUI", K::Panel},
      {"MenuCanvas/CategoriesAndGamesUI/TopUI/BackToCategory", K::Button},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI", K::Panel},
      {kItems, K::ScrollView, false},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView/Viewport", K::Panel},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView/Viewport/Content", K::Content},
      {kItemsNoBack, K::ScrollView, false},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollViewNoback/Viewport", K::Panel},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollViewNoback/Viewport/Content", K::Content},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView", K::ScrollView, false},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView/Viewport", K::Panel},
      {"MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView/Viewport/Content", K::Content},
      {"MenuCanvas/CategoriesAndGamesUI/GamesDetailsUI", K::Panel, false},
      {"MenuCanvas/CategoriesAndGamesUI/GamesDetailsUI/Popup", K::Panel},
      {"MenuCanvas/CategoriesAndGamesUI/GamesDetailsUI/Popup/Cheat", K::Button, false},
      {"MenuCanvas/CategoriesAndGamesUI/GameLevelupUI", K::Panel, false},
      {"MenuCanvas/CategoriesAndGamesUI/GameLevelupUI/Popup", K::Panel},
      {"MenuCanvas/CategoriesAndGamesUI/GameLevelupUI/Popup/LvlText", K::Text},
      {"MenuCanvas/StarUI", K::Panel, false},
      {"MenuCanvas/StarUI/popup", K::Panel},
      {"MenuCanvas/StarUI/popup/votebox", K::Panel},
      {"MenuCanvas/StarUI/popup/votebox/Star1", K::Button},
      {"MenuCanvas/StarUI/popup/votebox/Star2", K::Button},
      {"MenuCanvas/StarUI/popup/votebox/Star3", K::Button},
      {"MenuCanvas/StarUI/popup/votebox/Star4", K::Button},
      {"MenuCanvas/StarUI/popup/votebox/Star5", K::Button},
      {"MenuCanvas/StarUI/popup/votebox/Send", K::Button},
      {"MenuCanvas/StarUI/popup/Badtxt", K::Text},
      {"MenuCanvas/Reporter", K::Panel},
      // Overlays last, so they lie on top of the pages.
      {"MenuCanvas/Loader", K::Panel, false},
      {"MenuCanvas/Loader/BlackPanel", K::Image},
      {"MenuCanvas/LoadingUI", K::Overlay},
      {"MenuCanvas/LoadingUI/Spinner", K::Image},
      {"MenuCanvas/FailUI", K::Panel, false},
      {"MenuCanvas/FailUI/popup", K::Panel},
      {"MenuCanvas/FailUI/popup/Retry", K::Button},
      {"AdsCanvas", K::Canvas},
      {"AdsCanvas/Panel", K::Panel},
      {"AdsCanvas/Panel/Full", K::Banner, false},
      {"AdsCanvas/Panel/Full/Picture", K::Button},
  };
  return nodes;
}

const std::vector<MenuWiring>& MenuSceneWiring() {
  static const std::vector<MenuWiring> wiring = {
      {"categoryObjectParent", "MenuCanvas/GradeUI/Scroll View/Viewport/Content", "", 0},
      {"AnimationChapterObjectParent", "MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView/Viewport/Content", "",
       0},
      {"BackToCategory", "MenuCanvas/CategoriesAndGamesUI/TopUI/BackToCategory", "", 0},
      {"Reporter", "MenuCanvas/Reporter", "", 0},
      {"StarUI", "MenuCanvas/StarUI", "", 0},
      {"StarUIpopup", "MenuCanvas/StarUI/popup", "", 0},
      {"starRateImg", "MenuCanvas/StarUI/popup/votebox/Star1", "", 0},
      {"starRateImg", "MenuCanvas/StarUI/popup/votebox/Star2", "", 1},
      {"starRateImg", "MenuCanvas/StarUI/popup/votebox/Star3", "", 2},
      {"starRateImg", "MenuCanvas/StarUI/popup/votebox/Star4", "", 3},
      {"starRateImg", "MenuCanvas/StarUI/popup/votebox/Star5", "", 4},
      {"onClick", "MenuCanvas/CategoriesAndGamesUI/TopUI/BackToCategory", "BackBtn", 0},
      {"onClick", "MenuCanvas/FailUI/popup/Retry", "BtnFailCLick", 0},
      {"onClick", "MenuCanvas/StarUI/popup/votebox/Star1", "RateStarBtn", 1},
      {"onClick", "MenuCanvas/StarUI/popup/votebox/Star2", "RateStarBtn", 2},
      {"onClick", "MenuCanvas/StarUI/popup/votebox/Star3", "RateStarBtn", 3},
      {"onClick", "MenuCanvas/StarUI/popup/votebox/Star4", "RateStarBtn", 4},
      {"onClick", "MenuCanvas/StarUI/popup/votebox/Star5", "RateStarBtn", 5},
      {"onClick", "MenuCanvas/StarUI/popup/votebox/Send", "RegisterRate", 0},
  };
  return wiring;
}

namespace {

// A rectangle filling its parent.
void Fill(RectTransform& rt) {
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
}

GameObject* Child(GameObject& parent, std::string name) {
  GameObject* o = GameObject::Create(std::move(name));
  o->transform().SetParent(&parent.transform(), false);
  return o;
}

void Dress(GameObject& o, MenuNodeKind kind) {
  switch (kind) {
    case K::Canvas: o.AddComponent<engine::Canvas>(); break;
    case K::Panel:
    case K::ScrollView: o.AddComponent<RectTransform>([](RectTransform& rt) { Fill(rt); }); break;
    case K::Content:
      o.AddComponent<RectTransform>([](RectTransform& rt) {
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0, 1};
        rt.pivot = {0, 0.5f};
        rt.sizeDelta = {0, 0};
      });
      break;
    case K::Image:
      o.AddComponent<RectTransform>([](RectTransform& rt) { Fill(rt); });
      o.AddComponent<engine::Image>();
      break;
    case K::Text:
      o.AddComponent<RectTransform>();
      o.AddComponent<engine::Text>([](engine::Text& t) { t.rightToLeft = true; });
      break;
    case K::Button:
      o.AddComponent<RectTransform>();
      o.AddComponent<engine::Image>();
      o.AddComponent<engine::Button>();
      break;
    case K::Overlay:
      o.AddComponent<RectTransform>([](RectTransform& rt) { Fill(rt); });
      o.AddComponent<engine::Image>();
      break;
    case K::Banner:
      o.AddComponent<RectTransform>([](RectTransform& rt) { Fill(rt); });
      o.AddComponent<engine::AudioSource>();
      break;
  }
}

template <class Entry>
velmora::EntryTemplate EntryOf() {
  return [](engine::Transform& parent) -> GameObject* {
    const int k = parent.childCount();
    GameObject* entry = GameObject::Create("Entry");
    entry->transform().SetParent(&parent, false);
    entry->AddComponent<RectTransform>([k](RectTransform& rt) {
      rt.anchorMin = rt.anchorMax = {0, 0.5f};
      rt.sizeDelta = {400, 300};
      rt.anchoredPosition = {kEntryFirstX + static_cast<float>(k) * kEntryPitch, 0};
    });
    entry->AddComponent<engine::Image>();
    GameObject* title = Child(*entry, "Title");
    title->AddComponent<RectTransform>();
    auto* label = title->AddComponent<engine::Text>([](engine::Text& t) { t.rightToLeft = true; });
    GameObject* icon = Child(*entry, "Icon");
    icon->AddComponent<RectTransform>();
    auto* picture = icon->AddComponent<engine::Image>([](engine::Image& i) { i.raycastTarget = false; });
    entry->AddComponent<Entry>([&](Entry& e) {
      e.title = label;
      e.CategoryIcon = picture;
    });
    return entry;
  };
}

GameObject& Find(GameObject& root, std::string_view path) {
  engine::Transform* t = root.transform().Find(path);
  if (!t) throw std::logic_error("menu scene has no node " + std::string(path));
  return *t->gameObject();
}

// The controller's settings, by the names MenuSceneWiring() uses.
void Wire(velmora::MainMenuController& m, GameObject& root) {
  for (const MenuWiring& w : MenuSceneWiring()) {
    GameObject& node = Find(root, w.path);
    const std::string_view s = w.setting;
    if (s == "categoryObjectParent") m.categoryObjectParent = &node.transform();
    else if (s == "AnimationChapterObjectParent") m.AnimationChapterObjectParent = &node.transform();
    else if (s == "BackToCategory") m.BackToCategory = &node;
    else if (s == "Reporter") m.Reporter = &node;
    else if (s == "StarUI") m.StarUI = &node;
    else if (s == "StarUIpopup") m.StarUIpopup = &node;
    else if (s == "starRateImg") m.starRateImg[static_cast<size_t>(w.argument)] = node.GetComponent<engine::Image>();
  }
}

void Bind(velmora::MainMenuController& m, GameObject& root) {
  const engine::Ref<velmora::MainMenuController> menu(&m);
  const std::map<std::string_view, std::function<void(int)>> methods = {
      {"BackBtn", [menu](int) { if (menu) menu->BackBtn(); }},
      {"BtnFailCLick", [menu](int) { if (menu) menu->BtnFailCLick(); }},
      {"RateStarBtn", [menu](int stars) { if (menu) menu->RateStarBtn(stars); }},
      {"RegisterRate", [menu](int) { if (menu) menu->RegisterRate(); }},
  };
  for (const MenuWiring& w : MenuSceneWiring()) {
    if (w.setting != "onClick") continue;
    auto* button = Find(root, w.path).GetComponent<engine::Button>();
    const std::function<void(int)>& call = methods.at(w.method);
    const int argument = w.argument;
    button->onClick.AddListener([call, argument] { call(argument); });
  }
}

}  // namespace

velmora::EntryTemplate CategoryEntryTemplate() { return EntryOf<velmora::CategoryItem>(); }
velmora::EntryTemplate AnimationEntryTemplate() { return EntryOf<velmora::AnimationItem>(); }
velmora::EntryTemplate ChapterEntryTemplate() { return EntryOf<velmora::AnimationChapter>(); }

std::shared_ptr<engine::AudioClip> SilentClip(std::string name, double seconds) {
  const int rate = 8000;
  return std::make_shared<engine::AudioClip>(std::move(name), rate, 1,
                                             std::vector<std::int16_t>(static_cast<size_t>(seconds * rate), 0));
}

engine::GameObject& MenuScene::Node(std::string_view path) const { return Find(*root, path); }

MenuScene BuildMenuScene(const MenuSceneOptions& options) {
  MenuScene scene;
  if (options.withValuesPasser) {
    scene.values = GameObject::Create("ValuesPasser")->AddComponent<velmora::ValuesPasser>([&](velmora::ValuesPasser& v) {
      v.appID = options.appID;
      v.ExitSceneNumber = options.exitSceneNumber;
      v.ExitOrientation = options.exitOrientation;
    });
    // A copy that came with a reload removed itself: the first one is the shared state.
    scene.values = velmora::ValuesPasser::Instance.get().get();
  }
  if (options.withBackend)
    scene.server = GameObject::Create("ServerConnection")->AddComponent<velmora::ServerConnectionController>();

  GameObject* root = GameObject::Create("VelmoraMenu");
  scene.root = root;
  for (const MenuNode& node : MenuSceneNodes()) {
    const size_t slash = node.path.rfind('/');
    GameObject& parent = slash == std::string_view::npos ? *root : Find(*root, node.path.substr(0, slash));
    GameObject* o = Child(parent, std::string(node.path.substr(slash == std::string_view::npos ? 0 : slash + 1)));
    Dress(*o, node.kind);
    if (node.kind == K::Text && node.path.ends_with("Badtxt"))
      o->GetComponent<engine::Text>()->SetEnabled(false);  // the thank-you text shows after a low rating
  }
  // The overlay's spinner exists now; the overlay's own component refers to it.
  GameObject& overlay = Find(*root, "MenuCanvas/LoadingUI");
  overlay.AddComponent<LoadingUIController>([&](LoadingUIController& c) {
    c.loadingImage = Find(*root, "MenuCanvas/LoadingUI/Spinner").GetComponent<engine::Image>();
    c.loadingRotateSpeed = 180.0f;
  });
  for (const MenuNode& node : MenuSceneNodes())
    if (!node.active) Find(*root, node.path).SetActive(false);

  root->AddComponent<engine::AudioSource>();
  scene.menu = root->AddComponent<velmora::MainMenuController>([&](velmora::MainMenuController& m) {
    m.toonsHost = options.toonsHost;
    m.messagesHost = options.messagesHost;
    m.categoryItemTemplate = CategoryEntryTemplate();
    m.animationItemTemplate = AnimationEntryTemplate();
    m.chapterItemTemplate = ChapterEntryTemplate();
    m.Nointernet = SilentClip("Nointernet");
    m.btnClickAudio = SilentClip("btnClickAudio");
    m.btnmenuclick = SilentClip("btnmenuclick");
    m.btnBackAudio = SilentClip("btnBackAudio");
    m.StageUpAudio = SilentClip("StageUpAudio");
    for (size_t i = 0; i < m.CategoryAudio.size(); ++i) m.CategoryAudio[i] = SilentClip("CategoryAudio" + std::to_string(i));
    Wire(m, *root);
  });
  Bind(*scene.menu, *root);

  GameObject* managerObject = GameObject::Create("Manager");
  scene.runner = managerObject->AddComponent<velmora::GameplayController>();
  scene.manager = managerObject->AddComponent<velmora::Manager>([&](velmora::Manager& m) {
    m.mainMenuController = scene.menu;
    m.gameplayController = scene.runner;
  });
  return scene;
}

}  // namespace testing_support
