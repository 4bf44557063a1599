// Names and values that servers send never reach outside what they are for: a file name stays one file in
// the data folder and never takes one of the app's own files, and a value in an address never changes its
// host, its query or the folder it points into.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "ads/CrossAdsPictureCache.h"
#include "ads/MenuAdBanner.h"
#include "ads/OwnImageCache.h"
#include "appstate/ValuesPasser.h"
#include "backend/ServerConnectionController.h"
#include "engine/core/DataFiles.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "hub/CacheFiles.h"
#include "hub/ListEntry.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "tests/support/EngineTest.h"

namespace picture_cache = advertising::picture_cache;

namespace {

namespace fs = std::filesystem;

// Reads in binary, so the bytes compare exactly as they lie on disk. A file that cannot be opened
// gives an empty string, so a lost file fails the content checks below like a changed one.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A real encoded 2x2 picture, because the two icon writers decode it and dereference the result
// without a check. The lambda runs once, while the program's globals are set up.
const std::string kPng = [] {
  engine::Texture t(2, 2);
  const std::vector<uint8_t> bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}();

// Every place that turns a name from server data into a file, writing `bytes` there; the file, or none
// when the name was refused.
struct Writer {
  // Shown in the failure trace, to tell which writer a hostile name got through.
  std::string name;
  // An empty result means the name was refused, which the hostile-name test accepts. The writers
  // that ignore `folder` get their path from the app's own lookup, so the fixture's engine must be
  // running on the same data folder.
  std::function<std::optional<fs::path>(const fs::path& folder, const std::string& name, const std::string& bytes)>
      write;
};

// Passes a refusal through without writing. A failed write is recorded as a test failure, yet the
// path is still returned, so the caller's checks on it run as well.
std::optional<fs::path> WriteIf(std::optional<fs::path> file, const std::string& bytes) {
  if (file) {
    EXPECT_TRUE(engine::ReplaceDataFile(*file, bytes)) << *file;
  }
  return file;
}

// Each entry goes through the app function that makes the file name, so the tests see the names
// the app would use. The two icon writers ignore the bytes given and encode the picture
// themselves.
const std::vector<Writer> kWriters = {
    {"promotion sound (own name)",
     [](const fs::path&, const std::string& n, const std::string& b) { return WriteIf(velmora::CacheFilePath(n), b); }},
    {"category icon",
     [](const fs::path&, const std::string& n, const std::string&) -> std::optional<fs::path> {
       // The prefix becomes part of the name before it is turned into a file: "prefs.json" arrives
       // as "category_3_prefs.json", while "../outside/sentinel.txt" arrives as
       // "category_3_../outside/sentinel.txt" and still holds its separators.
       const std::string name = "category_3_" + n;
       if (!velmora::SaveTextureToDataFolder(*engine::Texture::Decode(kPng), name, velmora::IconFormat::Png))
         return std::nullopt;
       // Asks for the path separately from the save, with the same name. The check that the file
       // exists therefore also proves that saving and looking up turn a name into the same file.
       return velmora::CacheFilePath(name);
     }},
    {"chapter icon",
     [](const fs::path&, const std::string& n, const std::string&) -> std::optional<fs::path> {
       const std::string name = "chapter_9_" + n;
       if (!velmora::SaveTextureToDataFolder(*engine::Texture::Decode(kPng), name, velmora::IconFormat::Jpeg))
         return std::nullopt;
       return velmora::CacheFilePath(name);
     }},
    {"cross-promotion picture",
     [](const fs::path&, const std::string& n, const std::string& b) { return WriteIf(picture_cache::CacheFile("crossad_", n), b); }},
    {"own-ads picture",
     [](const fs::path& folder, const std::string& n, const std::string& b) {
       // The server's value is only the tail of an address here, so the name has to be derived
       // from a whole URL, slashes and dots included.
       return WriteIf(advertising::OwnImageCachePath(folder, "ownad_", "http://own.test/icon/" + n), b);
     }},
    {"menu ad picture",
     [](const fs::path& folder, const std::string& n, const std::string& b) -> std::optional<fs::path> {
       // This one yields a bare name that is joined to the folder here. Joining an absolute path
       // with `/` drops the folder on the left, so a name that kept its leading slash would land
       // outside and fail the parent check.
       std::optional<std::string> name = velmora::MenuAdBanner::CacheFileName(2, n);
       return WriteIf(name ? std::optional<fs::path>(folder / *name) : std::nullopt, b);
     }},
};

// The label stands in for the name in failure traces, since some names hold a NUL or run to
// hundreds of characters.
struct HostileName {
  std::string label;
  std::string name;
};

// Takes `outside` because the absolute name is known only at run time. The data folder is its
// sibling, so "../outside/sentinel.txt" points at the same planted file. The NUL case passes its
// length of 24, since a plain literal would end after "a.png". The very long name has 404
// characters, more than the 255 bytes common file systems allow.
std::vector<HostileName> HostileNames(const fs::path& outside) {
  return {
      {"parent folder", "../outside/sentinel.txt"},
      {"two levels up", "../../escaped.png"},
      {"absolute", outside.string() + "/sentinel.txt"},
      {"root", "/"},
      {"only dots", ".."},
      {"one dot", "."},
      {"backslashes", "..\\..\\escaped.png"},
      {"NUL inside", std::string("a.png\0/../../escaped.png", 24)},
      {"very long", std::string(400, 'n') + ".png"},
      {"the prefs file", "prefs.json"},
      {"the prefs file in capitals", "PREFS.JSON"},
      {"the prefs temporary", "prefs.json.tmp"},
      {"a kept-aside prefs copy", "prefs.json.damaged"},
      {"the game-data cache", "GameDataJson.txt"},
      {"the game-data cache in other case", "gamedatajson.TXT"},
      {"the device id", "device-id"},
      {"another file's temporary", "category_3_art.png.tmp"},
      {"the analytics log", "analytics.jsonl"},
      {"the screenshots folder", "screenshots"},
      {"the screenshots folder in capitals", "Screenshots"},
  };
}

class ServerFileNames : public ::testing::Test {
 protected:
  // Everything that must survive is put in place before the test takes its listing: a file beside
  // the data folder, saved prefs and the app's own files inside it.
  void SetUp() override {
    fs::create_directories(outside);
    fs::create_directories(data);
    std::ofstream(outside / "sentinel.txt") << "outside";
    harness = std::make_unique<testing_support::EngineHarness>(data, testing_support::HarnessOptions{});
    engine::Prefs::SetInt("kept", 41);
    // Saved to disk at once, so that the prefs file is there to be listed and to be threatened by
    // the names that imitate it.
    ASSERT_TRUE(engine::Prefs::Save());
    std::ofstream(data / "GameDataJson.txt") << "game data";
    std::ofstream(data / "device-id") << "device";
    std::ofstream(data / "analytics.jsonl") << "events\n";
  }
  // Paths are relative and sorted because directory iteration has no fixed order. It compares
  // names, not contents, so a file overwritten in place has to be caught by reading it.
  std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay the first member: `data` and `outside` are initialised from it, and as the last one
  // destroyed it outlives the engine working inside it.
  testing_support::TempFolder root;
  fs::path data = root.path() / "data";
  fs::path outside = root.path() / "outside";
  std::unique_ptr<testing_support::EngineHarness> harness;
};

TEST_F(ServerFileNames, NeverLeaveTheDataFolderNorTakeTheAppsOwnFiles) {
  const std::vector<std::string> rootBefore = Listing(root.path());
  for (const Writer& w : kWriters) {
    for (const HostileName& h : HostileNames(outside)) {
      SCOPED_TRACE(w.name + ", " + h.label);
      const std::optional<fs::path> file = w.write(data, h.name, kPng);
      if (!file) continue;
      // The comparison is on the text of the path, so "data/../outside/x" fails, its parent being
      // "data/../outside". A result of "data/.." would pass, as its parent is "data", and is
      // caught by the regular-file check that follows.
      EXPECT_EQ(file->parent_path(), data) << *file;
      EXPECT_TRUE(fs::is_regular_file(*file)) << *file;
      std::string lower = file->filename().string();
      // Lower-casing makes "Screenshots" count as the folder's name too. The cast to unsigned char
      // is needed because `tolower` is undefined for negative values, which bytes above 127 can
      // be.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_NE(lower, "screenshots") << "the screenshots folder could no longer be made";
      // Gives each name the same starting folder and lets the final listing match the first. Had a
      // writer returned one of the app's files, such as "device-id", this would delete it and the
      // listing would show the gap.
      fs::remove(*file);
    }
  }
  EXPECT_EQ(Listing(root.path()), rootBefore) << "a file was made, or one is missing, somewhere";
  EXPECT_EQ(Slurp(outside / "sentinel.txt"), "outside");
  EXPECT_EQ(Slurp(data / "GameDataJson.txt"), "game data");
  EXPECT_EQ(Slurp(data / "device-id"), "device");
  EXPECT_EQ(Slurp(data / "analytics.jsonl"), "events\n");
  // The first engine ends before another opens the same folder, as in a restart of the app, and
  // the saved 41 must still be readable then.
  harness.reset();
  testing_support::EngineHarness next(data, {});
  EXPECT_EQ(engine::Prefs::GetInt("kept"), 41) << "the prefs file was replaced";
}

TEST_F(ServerFileNames, NamesThatDifferOnlyInCaseAreTwoFiles) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    // Both files are written before either is checked, since a clash shows only after the second
    // write. The six-character prefix tells which write a file's content came from.
    const std::optional<fs::path> upper = w.write(data, "Art.png", "upper " + kPng);
    const std::optional<fs::path> lower = w.write(data, "art.png", "lower " + kPng);
    ASSERT_TRUE(upper && lower);
    EXPECT_NE(*upper, *lower);
    EXPECT_TRUE(fs::exists(*upper) && fs::exists(*lower));
    // The pictures the hub encodes itself are alike; the others keep the bytes each was given.
    if (Slurp(*lower).rfind("lower ", 0) == 0) {
      // If both names led to one file, the second write would have replaced the first and this
      // would read "lower ".
      EXPECT_EQ(Slurp(*upper).substr(0, 6), "upper ");
    }
  }
}

// The parts of an address as libcurl (which sends it) reads them.
struct UrlParts {
  std::string host, path, query, fragment;
};
// A part the address lacks leaves its string empty, so callers can compare with "". An address
// libcurl rejects is recorded as a failure.
UrlParts Parse(const std::string& url) {
  UrlParts p;
  CURLU* u = curl_url();
  // With no flags libcurl also resolves dot segments: "/storage/images/../../api/user/details"
  // comes back as "/api/user/details", which is how a value that climbs out of its folder becomes
  // visible.
  EXPECT_EQ(curl_url_set(u, CURLUPART_URL, url.c_str(), 0), CURLUE_OK) << url;
  auto get = [&](CURLUPart part, std::string& out) {
    char* v = nullptr;
    // The text is copied out before it is freed; `v` stays null for a missing part, which
    // `curl_free` accepts.
    if (curl_url_get(u, part, &v, 0) == CURLUE_OK && v) out = v;
    curl_free(v);
  };
  get(CURLUPART_HOST, p.host);
  get(CURLUPART_PATH, p.path);
  get(CURLUPART_QUERY, p.query);
  get(CURLUPART_FRAGMENT, p.fragment);
  curl_url_cleanup(u);
  return p;
}

// Each value would alter an address if pasted in raw, by starting a query or fragment, climbing
// folders, naming another host or breaking the request line. The one with a NUL passes its length,
// or it would shrink to "a".
const std::vector<std::string> kHostileValues = {
    "x.png?admin=1&token=2", "x.png#frag", "..", ".", "../../api/user/details", "@evil.test", "//evil.test/x",
    "http://evil.test/", "a b.png", "%2e%2e", "\r\nHost: evil.test", std::string("a\0b", 3), "\xd8\xb3.png",
};

class ServerValuesInAddresses : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    platform::Services::SetSystem(std::make_shared<platform::RecordingSystem>());
    auto scripted = std::make_unique<engine::ScriptedTransport>();
    // The raw pointer is taken before ownership moves to `Http`; afterwards it is the test's way
    // to read the requests, valid while that transport stays installed.
    net = scripted.get();
    engine::Http::Install(std::move(scripted));
    engine::GameObject::Create("ValuesPasser")->AddComponent<velmora::ValuesPasser>([](velmora::ValuesPasser& v) {
      v.appID = "app7";
    });
    controller = engine::GameObject::Create("Server")->AddComponent<velmora::ServerConnectionController>(
        [](velmora::ServerConnectionController& c) { c.adsHost = "http://ads.test"; });
    Step();
  }
  engine::ScriptedTransport* net = nullptr;
  velmora::ServerConnectionController* controller = nullptr;
};

TEST_F(ServerValuesInAddresses, KeepTheHostTheQueryAndTheFolder) {
  struct Builder {
    std::string name, host, folder;
    std::function<std::string(const std::string&)> build;
  };
  // `host` and `folder` are what the finished address must still have. The 3 ending the two ad
  // folders is the id passed to the calls, so it has to change with them.
  const std::vector<Builder> builders = {
      {"catalogue icon", "hub.test", "/storage/images/",
       [](const std::string& v) { return velmora::IconUrl("http://hub.test", v); }},
      {"ad show event", "ads.test", "/ads/showevent/3/",
       [&](const std::string& v) {
         controller->AdsShowEvent(3, v, [](const velmora::ServerResponse&) {});
         // Read with no frame stepped in between, so this relies on the call handing its request
         // to the transport before it returns.
         return net->requests().back().request.url;
       }},
      {"ad click event", "ads.test", "/ads/clickevent/3/",
       [&](const std::string& v) {
         controller->AdsClickEvent(3, v, [](const velmora::ServerResponse&) {});
         return net->requests().back().request.url;
       }},
  };
  for (const Builder& b : builders) {
    for (const std::string& v : kHostileValues) {
      SCOPED_TRACE(b.name + " with \"" + v + "\"");
      const std::string url = b.build(v);
      const UrlParts p = Parse(url);
      EXPECT_EQ(p.host, b.host) << url;
      // Pasted in raw, "x.png?admin=1&token=2" would give the query "admin=1&token=2"; escaped,
      // the question mark stays in the path.
      EXPECT_EQ(p.query, "") << url;
      EXPECT_EQ(p.fragment, "") << url;
      // `rfind` with position 0 tests only the start of the path, so this means "begins with the
      // folder". The path is the one with dot segments already resolved.
      EXPECT_EQ(p.path.rfind(b.folder, 0), 0u) << "the value stepped out of " << b.folder << ": " << url;
      // Looks at the raw address, not the parsed parts, since a space, line break or NUL matters
      // in the text that is sent. The length of 4 keeps the NUL in the set of characters searched
      // for.
      EXPECT_EQ(url.find_first_of(std::string(" \r\n\0", 4)), std::string::npos) << url;
    }
  }
  StepFrames(2);
}

}  // namespace
