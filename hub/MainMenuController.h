#pragma once
// The menu hub's controller: it brings the hub up whenever the menu scene loads (the two-host link race,
// the game-data version check, the cached or downloaded game data, the catalogue), shows the category, item
// and chapter lists, and owns the failure screen, the back key, leaving and reloading the menu, the menu's
// sounds and popups, its rating popup and the state of its promotion banner. Its operations live in several
// sources, one per concern (MainMenuStartup, MainMenuCatalogue, MainMenuBrowser, MainMenuCartoons,
// MainMenuSounds, MainMenuPopups).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appstate/JsonData.h"
#include "appstate/ServerResponse.h"
#include "appstate/SharedText.h"
#include "engine/core/AppStatic.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "hub/ListEntry.h"
#include "hub/MenuAd.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Sprite;
class Texture;
class Transform;
}  // namespace engine

namespace velmora {

class ValuesPasser;
struct GameDataDocument;

class MainMenuController : public engine::Component {
 public:
  // --- Class-wide ---
  // The controller of the menu scene created last.
  static engine::AppStatic<engine::Ref<MainMenuController>> Instance;
  static engine::AppStatic<engine::Event<>> OnVelmoraStart;
  static engine::AppStatic<engine::Event<>> OnVelmoraExit;
  // How the menu reaches the cartoon web view's remembered return scene (a build index, 0 for none), linked
  // with the other subsystems (app/SubsystemLinks.cpp); unset, there is none.
  struct CartoonViewReturn {
    std::function<int32_t()> lastSceneIndex;
    std::function<void(int32_t)> setLastSceneIndex;
  };
  static engine::AppStatic<CartoonViewReturn> cartoonView;
  // Set by a scene without a menu that asks for the rating popup; the next menu opens it with its catalogue.
  static engine::AppStatic<bool> starRateRequested;
  // The build index that scene asked to return to; 0 for none.
  static engine::AppStatic<int32_t> starRateReturnScene;
  // Opens the rating popup of the running menu, or brings the menu up with it, returning to the asking
  // scene when the popup is closed.
  static void RequestStarRate();
  // Forgets a cartoon that another scene asked the menu to open.
  static void EndPendingCartoon();

  // --- Settings ---
  // Base addresses of the two hosts that serve the host-link file: the toons host (which also serves the
  // promotion sounds) and the messages host.
  std::string toonsHost;
  std::string messagesHost;
  // Entry templates and containers of the lists.
  EntryTemplate categoryItemTemplate;
  EntryTemplate animationItemTemplate;
  EntryTemplate chapterItemTemplate;
  engine::Ref<engine::Transform> categoryObjectParent;
  // Looked up inside the chapter list when not set.
  engine::Ref<engine::Transform> AnimationChapterObjectParent;
  engine::Ref<engine::GameObject> BackToCategory;
  // On-screen log reporter, hidden until enableDebug.
  engine::Ref<engine::GameObject> Reporter;
  // Sounds, played on `audioSource` (the controller's own when not set).
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> Nointernet;
  std::shared_ptr<engine::AudioClip> btnClickAudio;
  std::shared_ptr<engine::AudioClip> btnmenuclick;
  std::shared_ptr<engine::AudioClip> btnBackAudio;
  std::shared_ptr<engine::AudioClip> StageUpAudio;
  std::array<std::shared_ptr<engine::AudioClip>, 9> CategoryAudio;
  // Target and gained stars per stage, 1 to 10.
  std::array<int32_t, 10> currentStageTargetStars{};
  std::array<int32_t, 10> currentStageGainStars{};
  // The rating popup.
  engine::Ref<engine::GameObject> StarUI;
  engine::Ref<engine::GameObject> StarUIpopup;
  std::array<engine::Ref<engine::Image>, 5> starRateImg;

  // --- Start-up state ---
  int32_t appVersion = 0;  // 45 once created
  std::array<std::string, 2> Hostlink;
  // Per link fetch: 0 pending, 1 won, -1 failed.
  std::array<int32_t, 2> HostlinkState{0, 0};
  std::vector<std::string> HostUrl_;  // the fields of the host-link file that won
  // The hub host: scheme and host, no trailing slash.
  std::string HostUrl;
  velmora::JsonData JsonData;
  SharedText jsondatastr;
  // "GradeUI", "CategoriesScrollView" or "GamesScrollView".
  std::string CurrentUi;
  int32_t starRate = 0;

  // --- Screens, looked up by path under the controller's object ---
  engine::Ref<engine::GameObject> LoadingUI;
  engine::Ref<engine::GameObject> Loader;
  engine::Ref<engine::GameObject> BlackPanel;
  engine::Ref<engine::GameObject> FailUI;
  engine::Ref<engine::GameObject> FailUIpopup;
  engine::Ref<engine::GameObject> GradeUI;
  engine::Ref<engine::GameObject> CategoriesAndGamesUI;
  // The item list in use (with or without the way back) and its entry container.
  engine::Ref<engine::GameObject> CategoriesScrollView;
  engine::Ref<engine::Transform> AnimationObjectParent;
  engine::Ref<engine::GameObject> GamesScrollView;
  engine::Ref<engine::GameObject> GamesDetailsUI;
  engine::Ref<engine::GameObject> Cheat;
  engine::Ref<engine::GameObject> GameLevelupUI;

  // --- Promotion banner (read and written by the web-game runner) ---
  engine::Ref<engine::GameObject> AdsBanner;
  ads SelectedAD;
  // 0 none, 1 loading, 2 ready, 3 failed.
  int32_t adLoadState = 0;
  // Whole seconds since the app started at the last showing; 0 for never.
  int32_t AdsOpenTime = 0;
  // Picks the next promotion and loads its picture; set by the menu's promotion chooser while it runs.
  std::function<void()> promotionChooser;

  // --- Start-up, failure screen, leaving (MainMenuStartup) ---
  void Exit();
  // An exit has begun: the next scene is on its way.
  bool leaving() const { return leaving_; }
  void BtnFailCLick();
  void Reload();
  void closeGame();
  void FailedToConnect();
  void enableCheat();
  void enableDebug();
  // For the developer screens that ask whether to log; none in this app yet.
  bool printLog() const;

  // --- Catalogue (MainMenuCatalogue) ---
  void LoadCategoriesNew();
  void LoadCategories();

  // --- Category and item lists (MainMenuBrowser) ---
  void OnClickCategory(int32_t id);
  void OnClickCategory2(int32_t id);
  void BackBtn();
  void onPointerDown(engine::GameObject* obj);
  void onPointerUp(engine::GameObject* obj);
  void ShowPopup(engine::GameObject* obj);
  void ShowObj(engine::GameObject* obj);
  void showLevelup();
  void hidelLevelup();
  // JPEG, for the promotion banner's pictures (which today writes its cache file itself).
  bool SaveTextureToFile(const engine::Texture& texture, const std::string& fileName);

  // --- Chapters and cartoon addresses (MainMenuCartoons) ---
  void OnClickAnimation(int32_t id);
  void OnClickAnimation2(int32_t id);
  // For a caller that has only a cartoon's id; none in this app yet.
  engine::Routine GetInstanceAnimUrl(int32_t id);

  // --- Sounds (MainMenuSounds) ---
  void playBtnClick();
  void playBtnMenuClick();
  void playBack();
  void PlayCategorySound(const std::string& category);
  engine::Routine PlaySound(std::string sound);
  void LoadMusic(std::string sound);

  // --- Rating popup (MainMenuPopups) ---
  void ShowStarRate();
  // The popup's close control; a menu brought up only for the popup is left with it.
  void HideStarRate();
  void RateStarBtn(int32_t id);
  void RegisterRate();

  // --- Promotion banner ---
  // Lets the promotion chooser pick the next promotion; nothing happens while none runs.
  void StartSetOurAdsIcon_v2();

  // Shows the full-screen loader when a cartoon is pending, else the loading overlay.
  void ShowLoadingForPending();
  void SetLoadingOverlay(bool shown);
  void SetLoader(bool shown);
  bool loadingOverlayShown() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Start-up.
  engine::Routine HostLinkFetch(int fetch);
  void InitialiseMenu();
  void LookUpScreens();
  void StartMenuAdBanner();
  void PickItemList();
  void CheckVersion();
  // Every way out of the menu: the pending cartoon ends, what entering hid comes back, the exit notice is
  // raised once. Later calls while the first is on its way are ignored.
  void Leave(bool inBackground);
  engine::Routine ReloadRoutine();
  // Item lists: the first entries at once, the rest over the next frames.
  void CreateItemEntry(engine::Transform& container, AnimationData& item, size_t i);
  engine::Routine CreateLaterItemEntries(std::vector<AnimationData*> items, size_t next, uint64_t generation);
  // Catalogue.
  engine::Routine TakeGameData();
  void OnGameDataDownloaded(const ServerResponse& response);
  void OnGameDataCached(std::string printed, std::optional<GameDataDocument> document);
  engine::Routine ReadGameData(std::shared_ptr<GameDataDocument> document);
  void ShowCatalogueTop(const GameDataDocument& document);
  void BuildCategoryEntries(const std::vector<CategoryData>& categories);
  // Sounds.
  engine::Routine LoadMusicRoutine(std::string sound);
  void PlayOnMenu(const std::shared_ptr<engine::AudioClip>& clip);

  ValuesPasser* values() const;
  engine::GameObject* Lookup(std::string_view path) const;

  engine::RoutineHandle laterEntries_;
  bool leaving_ = false;
  // The cartoon other scenes asked for when the menu started; empty for none.
  std::string startCartoon_;
  // The menu scene is loaded afresh (retry, reload): a pending cartoon stays for the next start.
  bool restarting_ = false;
  // Brought up for the rating popup of another scene: it opens with the catalogue, and closing it leaves
  // for `ratingReturn_` (a build index, 0 for the usual return).
  bool ratingPending_ = false;
  bool ratingVisit_ = false;
  int32_t ratingReturn_ = 0;
  // Counts replacements of JsonData.Animations, so entries still to be made never use a replaced record.
  uint64_t catalogueGeneration_ = 0;
  std::shared_ptr<engine::Sprite> starOff_;
  std::shared_ptr<engine::Sprite> starOn_;
};

// Sends a menu event through the analytics facade when one exists.
void SendMenuEvent(const std::string& name);

}  // namespace velmora
