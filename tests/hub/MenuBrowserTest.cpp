// The category and item lists: entries, icons and their cache, deferred icons, back navigation, choosing an
// item, popups and sounds.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/input/InputSystem.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/AnimationItem.h"
#include "hub/CacheFiles.h"
#include "hub/CategoryItem.h"
#include "hub/ListEntry.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;
using engine::ScriptedAnswer;
using testing_support::kEntryFirstX;
using testing_support::kEntryPitch;

// Drives the menu scene through taps, direct controller calls and simulated frames, then checks
// what came of it in the scene tree, the recorded requests, the files on disk and the browser
// openings. Answers are scripted on the network before the step that asks for them, so each test
// prepares its document and icons first, starts the menu, and then lets enough time pass for
// entries to pop in. Icons load through the same scripted network, some at once and some only when
// their entry has become ready and has been scrolled near enough. Several checks read static state
// such as the last chosen item, which lives outside the scene. The plain test on icon addresses
// needs no scene at all.
std::string ImageUrl(const std::string& file) { return std::string(kHostA) + "/storage/images/" + file; }

class MenuBrowser : public MenuTest {
 protected:
  // Eight items in category 3 (icons i1.jpg ... i8.jpg, orders 1 ... 8), one in category 5.
  void StartWithEightItems() {
    // Preparing is kept apart from starting so that a test can replace one of the scripted answers
    // before the menu asks for it.
    PrepareEightItems();
    ASSERT_TRUE(StartMenu());
    RunFor(0.6);  // the category entries have popped in
  }
  void PrepareEightItems() {
    std::vector<Item> items;
    for (int i = 1; i <= 8; ++i) {
      // The second list gives the item's order within the category at the same position in the
      // first list, so item 4 has order 4 in category 3.
      Item item = It(i, {3}, {i});
      item.img = "i" + std::to_string(i) + ".jpg";
      items.push_back(item);
      net->Answer(ImageUrl(item.img), ScriptedAnswer::Ok(Png()));
    }
    items.push_back(It(20, {5}, {1}));
    AnswerHub(Document(items));
    net->Answer(ImageUrl("art.png"), ScriptedAnswer::Ok(Png()));
    net->Answer(ImageUrl("music.png"), ScriptedAnswer::Ok(Png()));
  }
  // Opens a category by tapping its entry and lets the item entries pop in.
  void OpenCategory(int k) {
    Tap(Entry(kCategoryContent, k));
    // The eighth entry is the slowest: it starts at 7.5 x 0.1 = 0.75 s and is full size at 1.05 s,
    // so 1.2 s covers the whole list. A longer list would need a longer wait.
    RunFor(1.2);
  }
  // k is the position among the children, counted from 0, and not an id: with the eight-item
  // document, position 1 of the category list is category 5. Neither the container nor the child
  // is checked, so the entry must already exist.
  engine::GameObject& Entry(std::string_view container, int k) {
    return *Node(container).transform().GetChild(k)->gameObject();
  }
  // The entry needs a child called Icon with an Image on it. Its sprite stays null until a picture
  // has been loaded, which is how the tests tell a waiting or failed icon from a loaded one.
  bool HasIcon(engine::GameObject& entry) {
    return entry.transform().Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite != nullptr;
  }
};

TEST_F(MenuBrowser, CategoryEntriesShowTitlesAndCacheTheirIconsAsPng) {
  StartWithEightItems();
  ASSERT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
  auto* art = Entry(kCategoryContent, 0).GetComponent<velmora::CategoryItem>();
  EXPECT_EQ(art->id, 3);
  EXPECT_EQ(art->title->text, "Art");
  EXPECT_TRUE(HasIcon(Entry(kCategoryContent, 0)));
  // The cache name joins the kind, the id and the icon's name, so equal icon names in different
  // categories get different files.
  const auto cached = engine::ReadDataFile(engine::Application::persistentDataPath() / "category_3_art.png", 1 << 20);
  ASSERT_TRUE(cached);
  // A PNG file starts with one non-letter byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(cached->substr(1, 3), "PNG");
}

TEST_F(MenuBrowser, ACachedCategoryIconMakesNoRequest) {
  // The file has to be there before the menu starts, because the icons are looked up while the
  // category entries are being set up.
  ASSERT_TRUE(velmora::WriteFileAtomically(engine::Application::persistentDataPath() / "category_3_art.png", Png()));
  StartWithEightItems();
  EXPECT_FALSE(Requested(ImageUrl("art.png")));
  // The uncached icon is the control: it shows that icons are requested in this run, so the
  // missing request for the other one comes from the cache.
  EXPECT_TRUE(Requested(ImageUrl("music.png")));
  EXPECT_TRUE(HasIcon(Entry(kCategoryContent, 0)));
}

TEST_F(MenuBrowser, AnIconThatFailsToDownloadLeavesThePictureAndIsLogged) {
  PrepareEightItems();
  // This replaces the good answer that the preparation scripted for the same address, so it must
  // come after it and before the start.
  net->Answer(ImageUrl("music.png"), ScriptedAnswer::ConnectionError("Cannot connect to destination host"));
  engine::LogCapture log;
  ASSERT_TRUE(StartMenu());
  StepFrames(3);
  EXPECT_TRUE(log.Contains("Cannot connect to destination host"));
  EXPECT_TRUE(HasIcon(Entry(kCategoryContent, 0)));
  EXPECT_FALSE(HasIcon(Entry(kCategoryContent, 1)));
  // A failed download must leave no file behind, or a later start would find it and take it for
  // the icon.
  EXPECT_FALSE(std::filesystem::exists(engine::Application::persistentDataPath() / "category_5_music.png"));
}

TEST_F(MenuBrowser, OpeningACategoryListsItsItemsInOrderAndPopsThemInOneAfterAnother) {
  StartWithEightItems();
  Tap(Entry(kCategoryContent, 0));
  EXPECT_EQ(Children(kItemContent), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(menu().CurrentUi, "CategoriesScrollView");
  EXPECT_FALSE(Shown("MenuCanvas/GradeUI"));
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI"));
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView"));
  // The sample link is that of the first item in the opened category, here item 1.
  EXPECT_EQ(values().sampleUrl, "http://play.test/1?a=1");
  EXPECT_EQ(scene.root->GetComponent<engine::AudioSource>()->clip, menu().btnClickAudio);

  // Entry i starts growing after (i + 0.5) x 0.1 s and is full size 0.3 s later; frames are 1/60 s here.
  auto scale = [&](int k) { return Entry(kItemContent, k).transform().localScale().x; };
  // Entry 0 grows from 0.05 to 0.35 s and entry 3 starts at 0.35 s. After 20 frames the first is
  // therefore almost full and the fourth still hidden; after 22 the first is done and the fourth
  // has begun. The steps add up, so changing one count shifts all the later checks.
  StepFrames(2);  // 0.033 s
  EXPECT_EQ(scale(0), 0.0f);
  StepFrames(18);  // 0.333 s
  EXPECT_GT(scale(0), 0.9f);
  EXPECT_LT(scale(0), 1.0f);
  EXPECT_EQ(scale(3), 0.0f);
  StepFrames(2);  // 0.367 s
  EXPECT_FLOAT_EQ(scale(0), 1.0f);
  EXPECT_GT(scale(3), 0.0f);
  // Entry 7 grows from 0.75 to 1.05 s: frame 62 falls just before its end and frame 63 on it.
  StepFrames(40);  // 1.033 s
  EXPECT_LT(scale(7), 1.0f);
  StepFrames(1);  // 1.05 s
  EXPECT_FLOAT_EQ(scale(7), 1.0f);
}

TEST_F(MenuBrowser, TheSixthEntryWaitsUntilReadyAndNearTheScreen) {
  StartWithEightItems();
  Tap(Entry(kCategoryContent, 0));
  // The first five icons are requested right away, without waiting for their entries to finish
  // popping in.
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Requested(ImageUrl("i" + std::to_string(i) + ".jpg"))) << i;
  EXPECT_FALSE(Requested(ImageUrl("i6.jpg")));

  // Scrolled near at once: still not ready.
  auto* content = Node(kItemContent).GetComponent<engine::RectTransform>();
  content->anchoredPosition = {-300, 0};  // entry 6 now at 2450
  RunFor(0.6);
  EXPECT_FALSE(Requested(ImageUrl("i6.jpg")));
  auto* sixth = Entry(kItemContent, 5).GetComponent<velmora::AnimationItem>();
  EXPECT_FALSE(sixth->ready);
  // Readiness comes between 0.6 and 0.75 s after the tap. The entry is already near enough by
  // then, so the same wait also sets reach and sends the request.
  RunFor(0.15);
  EXPECT_TRUE(sixth->ready);
  EXPECT_TRUE(sixth->reach);
  EXPECT_TRUE(Requested(ImageUrl("i6.jpg")));
  EXPECT_FALSE(Requested(ImageUrl("i7.jpg"))) << "entry 7 is at 2950";
}

TEST_F(MenuBrowser, AReadyEntryBeyondTheThresholdLoadsOnceScrolledBelowIt) {
  StartWithEightItems();
  Tap(Entry(kCategoryContent, 0));
  RunFor(1.0);
  auto* sixth = Entry(kItemContent, 5).GetComponent<velmora::AnimationItem>();
  EXPECT_TRUE(sixth->ready);
  EXPECT_FALSE(sixth->reach);
  // This position is 2750, which is why the shifts of 250 and 251 below land on 2500 and 2499.
  EXPECT_FLOAT_EQ(velmora::WorldX(*sixth), kEntryFirstX + 5 * kEntryPitch);
  EXPECT_FALSE(Requested(ImageUrl("i6.jpg")));
  Node(kItemContent).GetComponent<engine::RectTransform>()->anchoredPosition = {-250, 0};  // exactly 2500
  // The comparison is strict: an entry at exactly 2500 keeps waiting, and one unit less lets it
  // load.
  StepFrames(2);
  EXPECT_FALSE(Requested(ImageUrl("i6.jpg")));
  Node(kItemContent).GetComponent<engine::RectTransform>()->anchoredPosition = {-251, 0};
  StepFrames(1);
  EXPECT_TRUE(Requested(ImageUrl("i6.jpg")));
  StepFrames(2);
  EXPECT_TRUE(HasIcon(Entry(kItemContent, 5)));
  // The entry stays below the threshold for several frames, yet the icon is asked for only once.
  EXPECT_EQ(Requests(ImageUrl("i6.jpg")), 1);
}

TEST_F(MenuBrowser, DraggingTheListBringsAWaitingEntryInAndItsIconLoadsWithoutChoosingAnything) {
  StartWithEightItems();
  OpenCategory(0);
  auto* sixth = Entry(kItemContent, 5).GetComponent<velmora::AnimationItem>();
  ASSERT_TRUE(sixth->ready);
  ASSERT_FALSE(sixth->reach);
  // The last click is static and may hold a value from earlier, so the test compares it with this
  // copy instead of a fixed number.
  const int lastClick = velmora::ValuesPasser::LastAnimClick;
  // A person drags the second entry 400 pixels to the left: the sixth comes to 2350, below the threshold.
  engine::InputSystem& input = harness().engine().input();
  const engine::Vector2 from = testing_support::EngineHarness::ScreenPointOf(Entry(kItemContent, 1));
  input.PointerDown(from);
  Step();
  // Eight moves of 50 pixels with a frame after each give the list time to follow the pointer to
  // the full 400.
  for (int i = 1; i <= 8; ++i) {
    input.PointerMove({from.x - 50.0f * static_cast<float>(i), from.y});
    Step();
  }
  input.PointerUp({from.x - 400, from.y});
  Step();
  EXPECT_FLOAT_EQ(Node(kItemContent).GetComponent<engine::RectTransform>()->anchoredPosition.x, -400);
  EXPECT_FLOAT_EQ(velmora::WorldX(*sixth), kEntryFirstX + 5 * kEntryPitch - 400);
  StepFrames(3);
  EXPECT_TRUE(sixth->reach);
  EXPECT_TRUE(HasIcon(Entry(kItemContent, 5)));
  EXPECT_EQ(Requests(ImageUrl("i6.jpg")), 1);
  EXPECT_FALSE(Requested(ImageUrl("i7.jpg"))) << "entry 7 is at 2850";
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, lastClick) << "the drag chose no item";
  // A chosen item opens its page only after a delay, so checking straight after the release would
  // prove nothing.
  RunFor(0.5);
  EXPECT_TRUE(browser->openings.empty());
}

TEST_F(MenuBrowser, AnEmptyCategoryGivesAnEmptyListAndKeepsTheSampleLink) {
  StartWithEightItems();
  // Category 3 is opened first so that there are entries to clear and a sample link to keep when
  // the category without items follows.
  Tap(Entry(kCategoryContent, 0));
  menu().OnClickCategory(99);
  EXPECT_TRUE(Children(kItemContent).empty());
  EXPECT_EQ(values().sampleUrl, "http://play.test/1?a=1");
}

TEST_F(MenuBrowser, ChoosingAnItemWithoutChaptersOpensItsPageWithTheCampaign) {
  StartWithEightItems();
  OpenCategory(0);
  Tap(Entry(kItemContent, 1));
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, 2);
  // The page does not open in the same frame as the tap, so the test polls for up to a second.
  ASSERT_TRUE(RunUntil([&] { return !browser->openings.empty(); }, 1.0));
  // The address is the item's own link, then the campaign joined on directly, then the reference
  // id.
  EXPECT_EQ(browser->openings[0].address, "http://play.test/2?a=1camp_1000" + system->versionName +
                                              "&reference_id=" + velmora::ValuesPasser::GetFirstOpenDate());
}

TEST_F(MenuBrowser, BackMovesUpOneLevelAndLeavesTheMenuFromTheCategoryPage) {
  Item series = It(30, {3}, {0});
  // Having chapters is what makes a tap on this item open the chapter list instead of a page.
  series.chapters = {{31, "Part", "1"}, {32, "Part", "2"}};
  net->Answer(ImageUrl("c.jpg"), ScriptedAnswer::Ok(Png()));
  AnswerHub(Document({It(1, {3}, {1}), series}));
  options.exitSceneNumber = 0;
  ASSERT_TRUE(StartMenu());
  StepFrames(2);
  menu().OnClickCategory(3);
  RunFor(0.6);
  Tap(Entry(kItemContent, 0));  // the series (order 0) comes first
  EXPECT_EQ(menu().CurrentUi, "GamesScrollView");
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView"));
  EXPECT_FALSE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView"));

  engine::GameObject& back = Node("MenuCanvas/CategoriesAndGamesUI/TopUI/BackToCategory");
  back.GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(menu().CurrentUi, "CategoriesScrollView");
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView"));
  EXPECT_FALSE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView"));
  EXPECT_EQ(Children(kItemContent), (std::vector<std::string>{"30", "1"}));

  menu().BackBtn();
  EXPECT_EQ(menu().CurrentUi, "GradeUI");
  EXPECT_TRUE(Shown("MenuCanvas/GradeUI"));
  EXPECT_FALSE(Shown("MenuCanvas/CategoriesAndGamesUI"));

  int exits = 0;
  velmora::MainMenuController::OnVelmoraExit->AddListener([&] { ++exits; });
  harness().engine().input().BackKey();  // the device's back key on the category page
  // The scene change is not complete when the key is handled; a few frames must pass before the
  // active scene can be checked.
  StepFrames(3);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
}

TEST_F(MenuBrowser, LeavingReturnsToTheCartoonViewsSceneAndForgetsIt) {
  int remembered = 1;  // the menu's own index: distinct from the exit scene
  options.exitSceneNumber = 0;
  options.exitOrientation = 1;
  engine::GameObject* cross = engine::GameObject::Create("CrossAds");
  // The object is made before the menu scene is loaded and must survive that load, since the menu
  // works on its children.
  engine::DontDestroyOnLoad(cross);
  for (const char* name : {"first", "second"}) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&cross->transform());
  }
  StartWithEightItems();
  // In place of the cartoon view's link (the player's links are made as the menu scene is built).
  velmora::MainMenuController::cartoonView = velmora::MainMenuController::CartoonViewReturn{
      [&] { return remembered; }, [&](int32_t v) { remembered = v; }};
  // The second child is picked by position. It is switched off while the menu is up and switched
  // on again by Exit.
  engine::GameObject* second = cross->transform().GetChild(1)->gameObject();
  EXPECT_FALSE(second->activeSelf());
  // Set to something other than the expected result, so that the landscape orientation found
  // afterwards must come from Exit.
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  menu().Exit();
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  // Exit takes the remembered index 1 in preference to exit scene 0 and writes 0 back through the
  // link, so a later exit does not return there again.
  EXPECT_EQ(remembered, 0);
  StepFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(MenuBrowser, TheBackKeyOnTheFailureScreenLeavesAtOnce) {
  AnswerLinks("broken");
  options.exitSceneNumber = 0;
  // The scene is only loaded here, with no success expected, because the links answer makes the
  // start fail.
  LoadMenu();
  RunFor(0.5);
  ASSERT_TRUE(Shown("MenuCanvas/FailUI"));
  harness().engine().input().BackKey();
  StepFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
}

TEST_F(MenuBrowser, AHostileIconNameStaysInsideTheDataFolderAndIsOneUrlSegment) {
  Item item = It(1, {3}, {1});
  item.img = "../../outside.jpg";
  // Both slashes are encoded, so the server sees one path segment and the dots cannot act as steps
  // to a parent folder.
  net->Answer(ImageUrl("..%2F..%2Foutside.jpg"), ScriptedAnswer::Ok(Png()));
  AnswerHub(Document({item}));
  ASSERT_TRUE(StartMenu());
  menu().OnClickCategory(3);
  StepFrames(3);
  EXPECT_TRUE(Requested(ImageUrl("..%2F..%2Foutside.jpg")));
  const std::filesystem::path data = engine::Application::persistentDataPath();
  EXPECT_TRUE(std::filesystem::exists(data / "animation_1_..%2F..%2Foutside.jpg"));
  // Joining the raw name to the data folder would end two levels up; the level between is checked
  // as well.
  EXPECT_FALSE(std::filesystem::exists(data.parent_path().parent_path() / "outside.jpg"));
  EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "outside.jpg"));
}

TEST(IconAddress, FoldersKeepTheirSeparatorsWithEachPartEncoded) {
  struct Case {
    std::string icon, path;
  };
  // Each case pairs an icon name with the path expected after the images folder. Separators
  // survive only if every part is an ordinary name; otherwise the slashes are encoded too. A lone
  // ".." has no slash to encode, so its dots are encoded instead. Characters outside ASCII are
  // encoded byte by byte in UTF-8.
  for (const Case& c : {Case{"a.png", "a.png"}, Case{"2023/05/a.png", "2023/05/a.png"},
                        Case{"2023/a b/c?.png", "2023/a%20b/c%3F.png"}, Case{"x/\xd8\xb3.png", "x/%D8%B3.png"},
                        // A part that is empty, "." or ".." could step out: the name stays one segment.
                        Case{"../a.png", "..%2Fa.png"}, Case{"a/../../b.png", "a%2F..%2F..%2Fb.png"},
                        Case{"./a.png", ".%2Fa.png"}, Case{"a//b.png", "a%2F%2Fb.png"}, Case{"/a.png", "%2Fa.png"},
                        Case{"a/", "a%2F"}, Case{"..", "%2E%2E"}})
    EXPECT_EQ(velmora::IconUrl(kHostA, c.icon), ImageUrl(c.path)) << c.icon;
}

TEST_F(MenuBrowser, AnIconInFoldersIsFetchedFromThoseFoldersAndCached) {
  Item item = It(1, {3}, {1});
  item.img = "2023/05/a.png";
  net->Answer(ImageUrl("2023/05/a.png"), ScriptedAnswer::Ok(Png()));
  AnswerHub(Document({item}));
  ASSERT_TRUE(StartMenu());
  menu().OnClickCategory(3);
  StepFrames(3);
  EXPECT_TRUE(Requested(ImageUrl("2023/05/a.png")));
  EXPECT_TRUE(HasIcon(Entry(kItemContent, 0)));
  const std::filesystem::path data = engine::Application::persistentDataPath();
  // The address keeps its folders but the cache is flat: the slashes become %2F within a single
  // file name, so no subfolders have to be created.
  EXPECT_TRUE(std::filesystem::exists(data / "animation_1_2023%2F05%2Fa.png"));
}

TEST_F(MenuBrowser, LoadCategoriesRebuildsTheCategoryPageFromTheCategoryCall) {
  StartWithEightItems();
  net->Answer(std::string(kHostA) + "/app/animation/category/app7",
              ScriptedAnswer::Ok(R"({"campain":"new","selected_category":0,"categories":[{"id":5,"title":"Music","img":"music.png"}]})"));
  menu().LoadCategories();
  // The old entries go at once, before the answer arrives, so the page is empty for a few frames.
  EXPECT_TRUE(Children(kCategoryContent).empty());
  StepFrames(3);
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"5"}));
  EXPECT_EQ(values().Campain, "new_1000" + system->versionName);
  // Eight items in category 3 and one in category 5 make nine; the category answer carries no
  // items and must not clear them.
  EXPECT_EQ(menu().JsonData.Animations.size(), 9u) << "the items read last stay";

  net->Answer(std::string(kHostA) + "/app/animation/category/app7", ScriptedAnswer::Status(500));
  menu().LoadCategories();
  StepFrames(3);
  EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
}

TEST_F(MenuBrowser, CategorySoundsMatchTitlesExactly) {
  StartWithEightItems();
  auto* source = scene.root->GetComponent<engine::AudioSource>();
  menu().PlayCategorySound("Science");
  EXPECT_EQ(source->clip, menu().CategoryAudio[4]);
  EXPECT_TRUE(source->isPlaying());
  // With the clip cleared, a title that wrongly matched would show up as a clip that is no longer
  // null.
  source->clip = nullptr;
  menu().PlayCategorySound("science");
  menu().PlayCategorySound("Mind games");
  EXPECT_EQ(source->clip, nullptr);
  menu().PlayCategorySound("Mind Games");
  EXPECT_EQ(source->clip, menu().CategoryAudio[8]);
}

TEST_F(MenuBrowser, TheLevelUpPopupShowsOnlyForAStageWithTargetStars) {
  StartWithEightItems();
  values().currentStageUnlock = 3;
  menu().showLevelup();
  EXPECT_FALSE(Shown("MenuCanvas/CategoriesAndGamesUI/GameLevelupUI"));
  // Stages count from 1 and the table from 0, so stage 3 reads element 2.
  menu().currentStageTargetStars[2] = 12;
  menu().showLevelup();
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/GameLevelupUI"));
  EXPECT_EQ(Node("MenuCanvas/CategoriesAndGamesUI/GameLevelupUI/Popup/LvlText").GetComponent<engine::Text>()->text,
            "Stage 3");
  EXPECT_EQ(scene.root->GetComponent<engine::AudioSource>()->clip, menu().StageUpAudio);
  RunFor(0.35);
  EXPECT_FLOAT_EQ(Node("MenuCanvas/CategoriesAndGamesUI/GameLevelupUI/Popup").transform().localScale().x, 1.0f);
  values().currentStageUnlock = 11;
  menu().showLevelup();  // out of range: nothing, and nothing read outside the table
}

TEST_F(MenuBrowser, PressFeedbackAndPopupsAnimateTheirObjects) {
  StartWithEightItems();
  engine::GameObject& target = Node("MenuCanvas/Reporter");
  menu().onPointerDown(&target);
  RunFor(0.12);
  EXPECT_FLOAT_EQ(target.transform().localScale().x, 0.85f);
  menu().onPointerUp(&target);
  RunFor(0.12);
  EXPECT_FLOAT_EQ(target.transform().localScale().x, 1.0f);

  menu().ShowObj(&target);
  EXPECT_TRUE(target.activeSelf());
  // ShowObj activates the object and sets its scale to zero in the same call; the growth happens
  // over the following frames.
  EXPECT_EQ(target.transform().localScale().x, 0.0f);
  // The popup overshoots: it reaches 1.15 by 0.5 s and settles back to 1 by 0.75 s.
  RunFor(0.5);
  EXPECT_FLOAT_EQ(target.transform().localScale().x, 1.15f);
  RunFor(0.25);
  EXPECT_FLOAT_EQ(target.transform().localScale().x, 1.0f);
}

}  // namespace

namespace {

using namespace menu_test;

TEST_F(MenuTest, ALongItemListIsBuiltOverTheNextFramesAndARebuildStopsTheOldOne) {
  std::vector<Item> items;
  for (int i = 1; i <= 400; ++i) items.push_back(It(i, {3}, {i}));
  items.push_back(It(900, {5}, {1}));
  AnswerHub(Document(items));
  ASSERT_TRUE(StartMenu());
  menu().OnClickCategory(3);
  // The call itself builds 64 entries and a frame adds up to 256 more: 64, then 320, then the
  // remaining 80 for 400. Calling the method directly lets no frame pass before this count.
  EXPECT_EQ(Children(kItemContent).size(), 64u);
  Step();
  EXPECT_EQ(Children(kItemContent).size(), 320u);
  Step();
  const std::vector<std::string> names = Children(kItemContent);
  ASSERT_EQ(names.size(), 400u);
  // Entries 64 and 65 lie on either side of the first batch's end, where a skipped or repeated
  // item would show.
  EXPECT_EQ(names[63], "64");
  EXPECT_EQ(names[64], "65");
  EXPECT_EQ(names[399], "400");

  menu().OnClickCategory(3);
  menu().OnClickCategory(5);  // before the first list is complete
  // Two frames were enough for the long list, so three would let a build that was still running
  // add its entries beside 900.
  StepFrames(3);
  EXPECT_EQ(Children(kItemContent), (std::vector<std::string>{"900"}));
}

}  // namespace
