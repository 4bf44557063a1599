// The whole app as programs: the real content server on free loopback ports and the headless player walking
// a script over it. What each run leaves behind is checked: the events file, the server's request log and
// the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
namespace json = boost::json;
using server_tests::ServerProcess;
using testing_support::ChildProcess;

const std::string kTour = std::string(STORYBOOK_SOURCE_DIR) + "/assets/scripts/tour.json";
// The tour expects what the sample configuration switches on (ads, own pictures, cross-promotion).
const std::string kSample = std::string(STORYBOOK_SOURCE_DIR) + "/assets/settings/samples/sample.json";
constexpr const char* kCategories = "VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content";
constexpr const char* kRetry = "VelmoraMenu/MenuCanvas/FailUI/popup/Retry";

struct Event {
  double time = 0;
  int64_t frame = 0;
  std::string service, type, name;
  json::value params;
};

std::vector<Event> ReadEvents(const fs::path& file) {
  std::vector<Event> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const json::object o = json::parse(line).as_object();
    events.push_back({o.at("time").to_number<double>(), o.at("frame").as_int64(), std::string(o.at("service").as_string()),
                      std::string(o.at("type").as_string()), std::string(o.at("name").as_string()), o.at("params")});
  }
  return events;
}

// Index of the first event named `name` at or after `from`; events.size() when there is none.
size_t Find(const std::vector<Event>& events, const std::string& name, size_t from = 0) {
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].name == name) return i;
  return events.size();
}
int Count(const std::vector<Event>& events, const std::string& name) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; }));
}
// The scenes whose progression started, in order. Each page's analytics controller adds one more listener
// to scene changes, so one start is reported several times in its frame; those count once.
std::vector<std::string> ScenesStarted(const std::vector<Event>& events) {
  std::vector<std::string> scenes;
  int64_t frame = -1;
  for (const Event& e : events) {
    if (e.type != "progression" || !e.params.is_object() || !e.params.as_object().contains("status") ||
        e.params.at("status") != "Start")
      continue;
    if (e.frame != frame || scenes.empty() || scenes.back() != e.name) scenes.push_back(e.name);
    frame = e.frame;
  }
  return scenes;
}

struct Request {
  std::string role, method, path;
  int status = 0;
  std::string fault;
};

std::vector<Request> Requests(const ServerProcess& server) {
  std::vector<Request> out;
  for (const json::value& v : server.RequestLines()) {
    const json::object& o = v.as_object();
    out.push_back({std::string(o.at("role").as_string()), std::string(o.at("method").as_string()),
                   std::string(o.at("path").as_string()), static_cast<int>(o.at("status").as_int64()),
                   std::string(o.at("fault").as_string())});
  }
  return out;
}
int CountPath(const std::vector<Request>& requests, const std::string& path, int status = -1) {
  return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const Request& r) {
    return r.path == path && (status < 0 || r.status == status);
  }));
}
int CountPrefix(const std::vector<Request>& requests, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(requests.begin(), requests.end(), [&](const Request& r) { return r.path.rfind(prefix, 0) == 0; }));
}

std::string ReadBytes(const fs::path& file) { return testing_support::ReadWholeFile(file); }

// UTF-16LE (every code unit below U+D800 or a valid pair) to UTF-8, or nothing when it is not that.
std::optional<std::string> FromUtf16Le(const std::string& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    uint32_t c = static_cast<uint8_t>(bytes[i]) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8);
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const uint32_t low = static_cast<uint8_t>(bytes[i + 2]) | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 3])) << 8);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
      out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    else
      out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return out;
}

bool IsPicture(const std::string& bytes) {
  return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || bytes.rfind("\xFF\xD8\xFF", 0) == 0;
}

class AppTour : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()) << "the content server did not write its roles file"; }

  struct Run {
    std::optional<int> status;
    std::string err;
    fs::path events;
  };

  // The player on the server with a fixed step, seed and clock; `name` keeps each run's files apart.
  Run Play(const std::string& name, const std::string& script, const fs::path& dataDir) {
    const fs::path dir = folder.path() / name;
    fs::create_directories(dir);
    const fs::path events = dir / "events.jsonl";
    // The browser stand-in: the tour's browser steps close its page at a fixed frame.
    std::ofstream(dir / "settings.json") << R"({"browser.standIn": true})";
    std::vector<std::string> args = {"--headless", "--fixed-dt", "0.02", "--seed", "7", "--clock", "2024-03-20T08:00:00Z",
                                     "--hosts", (server.dir() / "roles.json").string()};
    if (script == kTour) args.insert(args.end(), {"--settings", kSample});
    args.insert(args.end(), {"--settings", (dir / "settings.json").string(), "--script", script, "--events",
                             events.string(), "--data-dir", dataDir.string(), "--log", (dir / "log.txt").string(),
                             "--quit-after", "300"});
    ChildProcess player(STORYBOOK_BINARY, args, dir);
    Run run;
    run.status = player.Wait(std::chrono::seconds(120));
    run.err = player.err() + testing_support::ReadWholeFile(dir / "log.txt");
    run.events = events;
    return run;
  }

  std::string WriteScript(const std::string& name, const std::string& text) {
    const fs::path file = folder.path() / (name + ".json");
    std::ofstream(file) << text;
    return file.string();
  }

  // Splash, start menu, the hub's catalogue, the first category opened, then quit.
  std::string CatalogueScript(const std::string& name, bool retry) {
    std::string steps = R"([
      {"action": "wait-scene", "scene": "00", "timeout": 15},
      {"after": 0.5, "action": "tap", "path": "UserMessageHandler/MessageUI/popup/BtnClose", "if": {"tappable": "UserMessageHandler/MessageUI/popup/BtnClose"}},
      {"after": 0.5, "action": "tap", "path": "VelmoraAds/Panel/Close", "if": {"tappable": "VelmoraAds/Panel/Close"}},
      {"after": 0.5, "action": "tap", "path": "CommentPopup/Popup/Close", "if": {"tappable": "CommentPopup/Popup/Close"}},
      {"after": 0.6, "action": "tap", "path": "Menu/CartoonsButton"},
      {"action": "wait-scene", "scene": "VelmoraScene", "timeout": 15},)";
    if (retry)
      steps += std::string(R"(
      {"action": "wait-active", "path": ")") + kRetry + R"(", "tappable": true, "timeout": 30},
      {"after": 0.5, "action": "tap", "path": ")" + kRetry + R"("},)";
    steps += std::string(R"(
      {"action": "wait-active", "path": ")") + kCategories + R"(/1", "tappable": true, "timeout": 30},
      {"action": "tap", "path": ")" + kCategories + R"(/1"},
      {"after": 1.0, "action": "quit"}])";
    return WriteScript(name, steps);
  }

  testing_support::TempFolder folder;
  ServerProcess server;
};

TEST_F(AppTour, TheTourWalksTheStoryAndTheHubOverTheContentServer) {
  const fs::path data = folder.path() / "data";
  const Run run = Play("tour", kTour, data);
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<Event> events = ReadEvents(run.events);
  ASSERT_FALSE(events.empty());
  int64_t frame = 0;
  for (const Event& e : events) {
    EXPECT_GE(e.frame, frame) << e.name;
    frame = e.frame;
    EXPECT_NEAR(e.time, static_cast<double>(e.frame) * 0.02, 1e-6) << e.name;
  }
  // Boot, splash, the start menu, two pages, the start menu again (pause menu), the hub, back to the story,
  // then the cartoons scene, page 5 (the quad pager) and the page picker opened by the script.
  EXPECT_EQ(ScenesStarted(events),
            (std::vector<std::string>{"00", "Scene01", "Scene02", "Scene03", "00", "VelmoraScene", "00", "Cartoons",
                                      "Scene05", "MainMenuScene"}));
  EXPECT_LT(Find(events, "AppStart"), Find(events, "screen_view"));
  // The link race: both fetches start, both answer, the catalogue is read and the item opened.
  const size_t race = Find(events, "GoogleGet1_start");
  ASSERT_LT(race, events.size());
  EXPECT_EQ(Count(events, "LinkGet0_success"), 1);
  EXPECT_EQ(Count(events, "LinkGet1_success"), 1);
  EXPECT_EQ(Count(events, "GetJsonVersion_success"), 1);
  EXPECT_LT(race, Find(events, "GetJsonData_success"));

  // The item's page opened in the browser stand-in, with the campaign and the first-open date, and closed.
  const std::string page = server.Base("toons") + "/games/puzzle.html?campaign=";
  EXPECT_NE(run.err.find("In-app browser opens " + page), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("reference_id=20240320"), std::string::npos);
  EXPECT_NE(run.err.find("In-app browser closed"), std::string::npos);

  const std::vector<Request> requests = Requests(server);
  EXPECT_EQ(CountPath(requests, "/velmoralink.txt", 200), 2) << "one link fetch from each link host";
  std::string hub;
  for (const Request& r : requests)
    if (r.path == "/storage/json_v2/json_data/7.txt") hub = r.role;
  EXPECT_TRUE(hub == "hub_a" || hub == "hub_b") << "the game data comes from the host the race chose: " << hub;
  EXPECT_EQ(CountPath(requests, "/storage/json_v2/json_ver/7.txt", 200), 1);
  EXPECT_EQ(CountPath(requests, "/storage/json_v2/json_data/7.txt", 200), 1);
  EXPECT_GE(CountPrefix(requests, "/storage/images/cat_"), 12) << "every category icon";
  EXPECT_GE(CountPrefix(requests, "/storage/images/anim_"), 5) << "item icons of the categories opened";
  for (const Request& r : requests) {
    EXPECT_EQ(r.fault, "") << r.path;
    // The menu's ad banner loads its pictures from the ads host and its sounds from the toons host; every
    // catalogue file comes from the hub host the race chose.
    if (r.path.rfind("/storage/", 0) == 0 && r.role.rfind("hub_", 0) == 0) {
      EXPECT_EQ(r.role, hub) << r.path << " from the chosen hub host only";
    }
  }

  // The data folder: the UTF-16LE catalogue cache with its Persian titles, the icons, the prefs.
  const auto cache = FromUtf16Le(ReadBytes(data / "GameDataJson.txt"));
  ASSERT_TRUE(cache) << "the cache is UTF-16LE";
  const json::value cached = json::parse(*cache);
  EXPECT_EQ(cached.at("categories").as_array().size(), 12u);
  EXPECT_NE(cache->find("\xd9\x82\xd8\xb5\xd9\x87"), std::string::npos) << "a Persian title (\"story\") survives the cache";
  int categoryIcons = 0, itemIcons = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("category_", 0) == 0 || file.rfind("animation_", 0) == 0) {
      EXPECT_TRUE(IsPicture(ReadBytes(entry.path()))) << file;
      ++(file[0] == 'c' ? categoryIcons : itemIcons);
    }
  }
  EXPECT_EQ(categoryIcons, 12);
  EXPECT_GE(itemIcons, 5);
  const json::value prefs = json::parse(ReadBytes(data / "prefs.json"));
  EXPECT_EQ(prefs.at("GameDataJsonVersion").at("int").as_int64(), 7) << "the version the hub host serves";
  EXPECT_EQ(prefs.at("first_open_date").at("text").as_string(), "20240320") << "the date of --clock, in UTC+3:30";
}

TEST_F(AppTour, TheSameSeedClockAndScriptGiveTheSameEventsFile) {
  const Run first = Play("first", kTour, folder.path() / "data1");
  const Run second = Play("second", kTour, folder.path() / "data2");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  const std::string a = ReadBytes(first.events);
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, ReadBytes(second.events));
}

TEST_F(AppTour, BothLinkHostsDownShowTheFailureScreenAndARetryBringsTheCatalogue) {
  // Each link host fails its first request only: down at the first try, back for the retry. An error status,
  // not a dropped connection: libcurl sends a request again by itself when a kept-alive connection closes
  // without an answer, and by then the messages and cartoon lists have opened connections to both hosts.
  server.WriteFaults(R"({"faults":[
    {"role":"toons","path":"/velmoralink.txt","status":503,"times":1},
    {"role":"messages","path":"/velmoralink.txt","status":503,"times":1}]})");
  const Run run = Play("failure", CatalogueScript("failure", true), folder.path() / "data");
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<Event> events = ReadEvents(run.events);
  const size_t fail0 = Find(events, "LinkGet0_fail"), fail1 = Find(events, "LinkGet1_fail");
  ASSERT_LT(fail0, events.size());
  ASSERT_LT(fail1, events.size());
  const size_t success = Find(events, "GetJsonData_success");
  EXPECT_LT(std::max(fail0, fail1), success) << "the catalogue comes only after the retry";
  EXPECT_EQ(Count(events, "GoogleGet1_start"), 2) << "the retry reloads the menu, which races again";
  EXPECT_EQ(ScenesStarted(events), (std::vector<std::string>{"00", "VelmoraScene", "VelmoraScene"}));

  const std::vector<Request> requests = Requests(server);
  EXPECT_EQ(CountPath(requests, "/velmoralink.txt", 503), 2) << "both link hosts were down at the first try";
  EXPECT_EQ(CountPath(requests, "/velmoralink.txt", 200), 2) << "both answered the retry";
  EXPECT_EQ(CountPath(requests, "/storage/json_v2/json_data/7.txt"), 1);
}

TEST_F(AppTour, ASecondRunOnTheSameDataFolderTakesTheGameDataFromItsCache) {
  const fs::path data = folder.path() / "data";
  const Run first = Play("first", CatalogueScript("catalogue", false), data);
  ASSERT_EQ(first.status, 0) << first.err;
  const size_t before = Requests(server).size();
  const std::string cache = ReadBytes(data / "GameDataJson.txt");

  const Run second = Play("second", CatalogueScript("catalogue", false), data);
  ASSERT_EQ(second.status, 0) << second.err;
  std::vector<Request> requests = Requests(server);
  ASSERT_GT(requests.size(), before);
  requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(before));
  EXPECT_EQ(CountPath(requests, "/velmoralink.txt"), 2);
  EXPECT_EQ(CountPath(requests, "/storage/json_v2/json_ver/7.txt"), 1) << "the version is still checked";
  EXPECT_EQ(CountPath(requests, "/storage/json_v2/json_data/7.txt"), 0) << "the game data comes from the cache";
  EXPECT_EQ(CountPrefix(requests, "/storage/images/cat_"), 0) << "category icons come from the data folder";

  const std::vector<Event> events = ReadEvents(second.events);
  EXPECT_EQ(Count(events, "GetJsonData_start"), 0) << "no download begins";
  EXPECT_EQ(Count(events, "GetJsonData_success"), 1) << "the cached catalogue is read";
  EXPECT_EQ(ReadBytes(data / "GameDataJson.txt"), cache) << "the cache is left as it was";
}

}  // namespace
