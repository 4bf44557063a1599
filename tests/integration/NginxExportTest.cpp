// The content on a production web server: content-server --export writes the static content and an nginx
// configuration; Debian's nginx runs it as this test's own process (its prefix, temporary files and logs in a
// temporary folder, on free loopback ports) in front of a running content-server, and the headless player
// walks the tour through it, meeting nginx's compression, keep-alive and caching headers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using server_tests::RawExchange;
using server_tests::ServerProcess;
using testing_support::ChildProcess;
using testing_support::ReadWholeFile;

const std::string kSource = STORYBOOK_SOURCE_DIR;

std::string FindNginx() {
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (::access(candidate, X_OK) == 0) return candidate;
  return {};
}

// nginx in the foreground, killed with the test, and with this process should the test die first.
class Nginx {
 public:
  Nginx(const std::string& binary, const fs::path& exportDir) {
    const std::string prefix = (exportDir / "nginx").string(), conf = (exportDir / "nginx.conf").string();
    const std::string errors = (exportDir / "nginx.stderr").string();
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);
      if (std::FILE* f = std::freopen(errors.c_str(), "w", stderr); !f) ::_exit(126);
      ::execl(binary.c_str(), binary.c_str(), "-p", prefix.c_str(), "-c", conf.c_str(), "-e", "stderr",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Nginx() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

std::string Header(const std::string& response, const std::string& name) {
  const auto head = response.substr(0, response.find("\r\n\r\n"));
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  const auto from = at + name.size() + 3;
  std::string value = head.substr(from, head.find("\r\n", from) - from);
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return value;
}

std::string Get(int port, const std::string& path, const std::string& extra = "") {
  return RawExchange(port,
                     "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra + "\r\n",
                     std::chrono::seconds(10))
      .received;
}

class NginxExport : public ::testing::Test {
 protected:
  void SetUp() override {
    nginx_ = FindNginx();
    ASSERT_FALSE(nginx_.empty()) << "Debian's nginx is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(upstream.Start());
  }

  // Exports for a range of free ports and starts nginx on it; false when no range could be had.
  bool ExportAndServe() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      // Below the ephemeral ports, where the connections of tests running alongside cannot hold one.
      base = 21000 + static_cast<int>((::getpid() * 53 + attempt * 1009) % 11000);
      ServerProcess exporter;
      const server_tests::Exit exported =
          exporter.Run({"--export", dir().string(), "--port-base", std::to_string(base), "--upstream",
                        (upstream.dir() / "roles.json").string(), "--content", kSource + "/server/content"});
      if (exported.status != 0) {
        ADD_FAILURE() << exported.err;
        return false;
      }
      nginx.reset();
      nginx = std::make_unique<Nginx>(nginx_, dir());
      for (int i = 0; i < 200 && nginx->running(); ++i) {
        if (!Get(base + 9, "/ads/ads.json").empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    }
    return false;
  }
  fs::path dir() const { return folder.path() / "export"; }

  testing_support::TempFolder folder;
  ServerProcess upstream;
  std::string nginx_;
  std::unique_ptr<Nginx> nginx;
  int base = 0;
};

TEST_F(NginxExport, StaticFilesComeWithCompressionTagsAndRangesAndTheRestIsProxiedWithPublicAddresses) {
  ASSERT_TRUE(ExportAndServe()) << ReadWholeFile(dir() / "nginx.stderr");
  const int toons = base, hubA = base + 2;
  // The link file names the web server's hub ports, not the content server's.
  const std::string link = Get(toons, "/velmoralink.txt");
  EXPECT_NE(link.find("http://127.0.0.1:" + std::to_string(hubA) + "#http://127.0.0.1:" + std::to_string(base + 3)),
            std::string::npos)
      << link;
  const std::string tag = Header(link, "etag");
  ASSERT_FALSE(tag.empty()) << link;
  EXPECT_NE(Get(toons, "/velmoralink.txt", "If-None-Match: " + tag + "\r\n").find(" 304 "), std::string::npos);

  const std::string clip = Get(toons, "/clips/episode.webm", "Range: bytes=0-9\r\n");
  EXPECT_NE(clip.find(" 206 "), std::string::npos) << clip.substr(0, 300);
  EXPECT_EQ(Header(clip, "content-range").rfind("bytes 0-9/", 0), 0u) << clip.substr(0, 300);
  EXPECT_EQ(Header(clip, "content-type"), "video/webm");

  // The game data is a route: proxied, compressed by nginx, and its addresses rewritten to the public ones.
  const std::string data = Get(hubA, "/storage/json_v2/json_data/7.txt", "Accept-Encoding: gzip\r\n");
  EXPECT_EQ(Header(data, "content-encoding"), "gzip") << data.substr(0, 300);
  const std::string plain = Get(hubA, "/storage/json_v2/json_data/7.txt");
  EXPECT_EQ(plain.find(upstream.Base("toons")), std::string::npos) << "the content server's own address leaked";
  EXPECT_NE(plain.find("http://127.0.0.1:" + std::to_string(toons) + "/cartoon/play.html"), std::string::npos);
  EXPECT_EQ(Header(plain, "content-type"), "application/json; charset=utf-8");

  // A POST never meets a static file: the route answers it.
  const auto post = RawExchange(base + 4,
                                "POST /api/app/activity HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=1",
                                std::chrono::seconds(10));
  EXPECT_NE(post.received.find(" 200 "), std::string::npos) << post.received.substr(0, 300);
  bool proxiedPost = false, proxiedPicture = false;
  for (const auto& line : upstream.RequestLines()) {
    const auto& o = line.as_object();
    proxiedPost = proxiedPost || o.at("path") == "/api/app/activity";
    proxiedPicture = proxiedPicture || std::string(o.at("path").as_string()).ends_with(".png");
  }
  EXPECT_TRUE(proxiedPost);
  EXPECT_FALSE(proxiedPicture) << "pictures are static files";
}

TEST_F(NginxExport, TheTourWalksThroughNginx) {
  ASSERT_TRUE(ExportAndServe()) << ReadWholeFile(dir() / "nginx.stderr");
  const fs::path run = folder.path() / "run";
  fs::create_directories(run);
  ChildProcess player(STORYBOOK_BINARY,
                      {"--headless", "--fixed-dt", "0.02", "--seed", "7", "--hosts", (dir() / "roles.json").string(),
                       "--settings", kSource + "/assets/settings/samples/sample.json", "--settings",
                       kSource + "/assets/scripts/browser-stand-in.json", "--script",
                       kSource + "/assets/scripts/tour.json", "--data-dir", (run / "data").string(), "--log",
                       (run / "log.txt").string(), "--quit-after", "300"},
                      run);
  const auto status = player.Wait(std::chrono::seconds(180));
  ASSERT_EQ(status, 0) << player.err() << ReadWholeFile(run / "log.txt").substr(0, 20000);
  // Every request went to nginx; the content server saw only what nginx passed on.
  const std::string access = ReadWholeFile(dir() / "nginx" / "access.log");
  const auto served = std::count(access.begin(), access.end(), '\n');
  EXPECT_GT(served, 50);
  EXPECT_LT(upstream.RequestLines().size(), static_cast<size_t>(served));
  EXPECT_NE(access.find("GET /storage/images/"), std::string::npos) << "the hub's pictures came from nginx";
}

}  // namespace
