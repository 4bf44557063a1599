// The hub's start-up over real HTTP (libcurl) against a server on 127.0.0.1: link files, the version, the
// game data and the icons, then a second start from the caches.
#include <httplib.h>

#include <mutex>
#include <thread>

#include "appstate/GameDataFile.h"
#include "appstate/PrefsKeys.h"
#include "engine/core/Application.h"
#include "engine/http/CurlTransport.h"
#include "engine/ui/Image.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;

// Serves the link host under /toons and the hub host under /hub, recording every path.
class HubServer {
 public:
  // The port has to be bound first, since the link file contains the server's own address, and
  // every route is in place before the thread starts to listen. The constructor returns only once
  // the server is running, so a first request cannot come too early.
  HubServer() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    const std::string hub = Base() + "/hub";
    // Both host fields name the same hub, so the choice between them cannot change the outcome.
    const std::string link = hub + "#" + hub + "#100";
    Serve("/toons/velmoralink.txt", link, "text/plain");
    // Well formed, but longer than any link file may be.
    Serve("/big/velmoralink.txt", link + "#" + std::string(8000, '0'), "text/plain");
    Serve("/hub/storage/json_v2/json_ver/app7.txt", R"({"version":3})", "application/json");
    Serve("/hub/storage/json_v2/json_data/app7.txt",
          R"({"campain":"net","selected_category":0,"animations":[{"id":1,"img":"i.jpg","url":"http://p/1","title":"\u06a9\u062a\u0627\u0628","orders":[1],"cats":[3],"categories":[{"id":3}],"have_chapter":0}],)"
          R"("categories":[{"id":3,"title":"\u0647\u0646\u0631","img":"art.png"},{"id":5,"title":"Music","img":"music.png"}]})",
          "application/json");
    Serve("/hub/storage/images/art.png", Png(), "image/png");
    Serve("/hub/storage/images/music.png", Png(), "image/png");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() ends the blocking listen call and join() waits for the thread. Both happen before the
  // members go, so no handler can touch a destroyed mutex or path list.
  ~HubServer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Counts only paths registered with Serve; a request for another path runs no handler and leaves
  // no record. The lock is needed because handlers run on the server's threads.
  int Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(paths_.begin(), paths_.end(), path));
  }

 private:
  void Serve(const std::string& path, std::string body, std::string type) {
    // Path, body and type are captured by value because the handler is called long after Serve has
    // returned.
    server_.Get(path, [this, path, body, type](const httplib::Request&, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
      }
      res.set_content(body, type);
    });
  }
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

// Transfers take real time here, so the tests wait with StepUntilRealTime and not for a number of
// simulated seconds.
class MenuLoopback : public MenuTest {
 protected:
  void SetUp() override {
    options.toonsHost = server.Base() + toonsPath;
    // The messages host is down: its link fetch fails and the toons host's file wins.
    options.messagesHost = "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) + "/messages";
    MenuTest::SetUp();
    // Has to follow MenuTest::SetUp, which installs the scripted transport. From here on net must
    // not be used.
    engine::Http::Install(std::make_unique<engine::CurlTransport>());
  }
  // Runs before the fixture's members are destroyed, so the transport goes while the server is
  // still up.
  void TearDown() override { engine::Http::Uninstall(); }
  bool IconsShown() {
    const auto& entries = Node(kCategoryContent).transform().children();
    // Until both entries exist there is nothing to look into, and an empty page must not pass as
    // finished.
    if (entries.size() != 2) return false;
    for (engine::Transform* e : entries)
      if (!e->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite) return false;
    return true;
  }
  // Constructed with the fixture, so its address is known when SetUp fills in the options.
  HubServer server;
  std::string toonsPath = "/toons";
};

class MenuLoopbackOversizedLink : public MenuLoopback {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which builds the link host's address from it.
    toonsPath = "/big";
    MenuLoopback::SetUp();
  }
};

TEST_F(MenuLoopbackOversizedLink, AnOversizedLinkFileIsCutOffWhileItArrives) {
  // Capturing starts before the load so that the message of the very first transfer is caught.
  engine::LogCapture log;
  LoadMenu();
  ASSERT_TRUE(StepUntilRealTime([&] { return Shown("MenuCanvas/FailUI"); }, 10.0));
  EXPECT_EQ(analytics->Count("LinkGet0_fail"), 1);
  EXPECT_TRUE(log.Contains("Response body exceeds 4096 bytes")) << "the transfer stops at the link file's limit";
  // The messages host is down too, so no hub host was chosen and the version was never asked for.
  EXPECT_EQ(server.Count("/hub/storage/json_v2/json_ver/app7.txt"), 0);
}

TEST_F(MenuLoopback, TheHubComesUpOverRealHttpAndTheSecondStartUsesTheCaches) {
  LoadMenu();
  const std::filesystem::path data = engine::Application::persistentDataPath();
  ASSERT_TRUE(StepUntilRealTime([&] { return IconsShown(); }, 10.0));
  // The icons are written to their cache files on a worker, after they show.
  StepUntilRealTime([&] { return std::filesystem::exists(data / "category_3_art.png") && std::filesystem::exists(data / "category_5_music.png"); }, 10.0);
  // The wait above is not asserted; if a file never appears, the two existence checks below report
  // it.
  EXPECT_EQ(menu().HostUrl, server.Base() + "/hub");
  EXPECT_EQ(analytics->Count("LinkGet0_success"), 1);
  EXPECT_EQ(analytics->Count("LinkGet1_fail"), 1);
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion), 3);
  const std::optional<std::string> cached = velmora::ReadGameDataCache();
  ASSERT_TRUE(cached);
  EXPECT_NE(cached->find("\xd9\x87\xd9\x86\xd8\xb1"), std::string::npos) << "Persian titles kept in the UTF-16 cache";
  EXPECT_TRUE(std::filesystem::exists(data / "category_3_art.png"));
  EXPECT_TRUE(std::filesystem::exists(data / "category_5_music.png"));
  EXPECT_EQ(server.Count("/hub/storage/json_v2/json_data/app7.txt"), 1);

  // The next start checks the version only: the game data and the icons come from the files.
  menu().Reload();
  // The count runs on across the reload: 1 from the first start, 2 once the second has read its
  // catalogue.
  ASSERT_TRUE(StepUntilRealTime([&] { return analytics->Count("GetJsonData_success") == 2; }, 10.0));
  StepFrames(2);
  EXPECT_TRUE(IconsShown());
  // The version path rises to 2 while the document and both icons stay at 1, which shows that they
  // came from disk.
  EXPECT_EQ(server.Count("/hub/storage/json_v2/json_ver/app7.txt"), 2);
  EXPECT_EQ(server.Count("/hub/storage/json_v2/json_data/app7.txt"), 1);
  EXPECT_EQ(server.Count("/hub/storage/images/art.png"), 1);
  EXPECT_EQ(server.Count("/hub/storage/images/music.png"), 1);
}

}  // namespace
