// content-server --export: which files become static, what their text says, and the options it needs.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/server/ServerProcess.h"

namespace server_tests {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Builds the JSON for ten roles on consecutive ports. Roles(40000) puts toons at 40000, backend at
// 40004 and own_ads at 40009, and the tests below rely on these numbers.
std::string Roles(int base) {
  std::string json = "{";
  const char* roles[] = {"toons", "messages", "hub_a", "hub_b", "backend", "legacy", "mobile", "ads", "cross_promotion", "own_ads"};
  // The comma goes in front of each entry but the first, so none trails at the end, which JSON
  // would not allow.
  for (int i = 0; i < 10; ++i)
    json += std::string(i ? "," : "") + "\"" + roles[i] + "\":\"http://127.0.0.1:" + std::to_string(base + i) + "\"";
  return json + "}";
}

// Exports one small content folder twice into the same output folder, first with loopback
// addresses and then with public ones, so the second run must replace what the first wrote.
TEST(ExportTest, StaticFilesAreWrittenWithTheirAddressesAndRequestDependentTextStaysDynamic) {
  ServerProcess exporter;
  const fs::path content = exporter.dir() / "content", out = exporter.dir() / "out";
  WriteText(content / "toons/velmoralink.txt", "{{base:hub_a}}#{{base:hub_b}}#50");
  // The address could be filled in at export time, but the id is known only from a request, so one
  // such placeholder keeps the whole page out of the static files.
  WriteText(content / "toons/page.html", "<a href=\"{{base:toons}}/x?{{query:id}}\">");
  WriteText(content / "toons/lists/index.json", R"({"token": "{{token}}"})");
  // Carries a placeholder in a file that is not text by its extension; the bytes must come out
  // unchanged, not with an address filled in.
  WriteText(content / "toons/clips/a.webm", "{{base:toons}} stays as bytes");
  WriteText(content / "toons/.secret", "hidden");
  WriteText(content / "toons/routes.json", R"({"routes": []})");
  WriteText(exporter.dir() / "up.json", Roles(40000));
  WriteText(exporter.dir() / "cdn.json", R"({"toons":"https://toons.example.org","messages":"https://m.example.org",
    "hub_a":"https://a.example.org","hub_b":"https://b.example.org","backend":"https://api.example.org",
    "legacy":"https://l.example.org","mobile":"https://mob.example.org","ads":"https://ads.example.org",
    "cross_promotion":"https://x.example.org","own_ads":"https://own.example.org"})");

  const Exit exit = exporter.Run({"--export", out.string(), "--port-base", "23000", "--upstream",
                                  (exporter.dir() / "up.json").string(), "--content", content.string()});
  ASSERT_EQ(exit.status, 0) << exit.err;
  // The two exported files are velmoralink.txt and a.webm, and the two left to the upstream are
  // page.html and index.json. The hidden file and routes.json appear in neither count.
  EXPECT_NE(exit.err.find("exported 2 files"), std::string::npos) << exit.err;
  EXPECT_NE(exit.err.find("2 left to the upstream"), std::string::npos) << exit.err;
  // Ports follow the role order from 23000, so hub_a as the third role gets 23002 and hub_b 23003.
  EXPECT_EQ(ReadFile(out / "static/toons/velmoralink.txt"), "http://127.0.0.1:23002#http://127.0.0.1:23003#50");
  EXPECT_EQ(ReadFile(out / "static/toons/clips/a.webm"), "{{base:toons}} stays as bytes");
  for (const char* left : {"page.html", "lists/index.json", ".secret", "routes.json"})
    EXPECT_FALSE(fs::exists(out / "static/toons" / left)) << left;
  const std::string conf = ReadFile(out / "nginx.conf");
  EXPECT_NE(conf.find("listen 127.0.0.1:23009;"), std::string::npos);
  // Two port ranges meet in this file: nginx listens from 23000 on and passes requests to the
  // upstream from 40000 on, where backend is the fifth role and so 40004.
  EXPECT_NE(conf.find("proxy_pass http://127.0.0.1:40004;"), std::string::npos);
  // Proxied answers name the upstream's own ports, so they are rewritten to the front ports;
  // otherwise a client would follow them past nginx.
  EXPECT_NE(conf.find("sub_filter \"http://127.0.0.1:40002\" \"http://127.0.0.1:23002\";"), std::string::npos);
  EXPECT_NE(conf.find("gzip on;"), std::string::npos);
  EXPECT_EQ(ParseJson(ReadFile(out / "roles.json")).at("own_ads"), "http://127.0.0.1:23009");

  // Behind a CDN the files name the public hosts, and so do the proxied answers.
  const Exit cdn = exporter.Run({"--export", out.string(), "--port-base", "23000", "--upstream",
                                 (exporter.dir() / "up.json").string(), "--content", content.string(), "--bases",
                                 (exporter.dir() / "cdn.json").string()});
  ASSERT_EQ(cdn.status, 0) << cdn.err;
  EXPECT_EQ(ReadFile(out / "static/toons/velmoralink.txt"), "https://a.example.org#https://b.example.org#50");
  // The text to replace still comes from the upstream file, where ads is the eighth role and has
  // port 40007; only the replacement comes from the file given with --bases.
  EXPECT_NE(ReadFile(out / "nginx.conf").find("sub_filter \"http://127.0.0.1:40007\" \"https://ads.example.org\";"),
            std::string::npos);
}

TEST(ExportTest, TheExportNeedsItsPortsAndAGoodUpstream) {
  ServerProcess exporter;
  WriteText(exporter.dir() / "up.json", Roles(40000));
  // Only the first role has an address here, so messages, the second in order, is the one the
  // error must name.
  WriteText(exporter.dir() / "short.json", R"({"toons": "http://127.0.0.1:1"})");
  // The lambda runs at once and swaps the 22 characters of backend's address for a value with a
  // semicolon and a space. A semicolon ends a directive in an nginx configuration, so the export
  // must reject the value before writing it there.
  WriteText(exporter.dir() / "evil.json", [] {
    std::string r = Roles(40000);
    return r.replace(r.find("http://127.0.0.1:40004"), 22, "http://h;include /etc");
  }());
  const std::string out = (exporter.dir() / "out").string(), up = (exporter.dir() / "up.json").string();
  // The first two rows each lack one of the two required options and expect the same message. The
  // third gives an export option without an export, which is an error and not silently ignored.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--export", out, "--upstream", up}, "--export needs --port-base"},
      {{"--export", out, "--port-base", "23000"}, "--export needs --port-base"},
      {{"--upstream", up}, "--upstream and --bases belong to --export"},
      {{"--export", out, "--port-base", "23000", "--upstream", (exporter.dir() / "short.json").string()},
       "no address for role messages"},
      {{"--export", out, "--port-base", "23000", "--upstream", (exporter.dir() / "evil.json").string()},
       "is not an http(s) base address"},
  };
  for (const auto& [args, says] : cases) {
    const Exit exit = exporter.Run(args);
    EXPECT_EQ(exit.status, 2) << args.front() << exit.err;
    EXPECT_NE(exit.err.find(says), std::string::npos) << says << "\n" << exit.err;
  }
}

}  // namespace
}  // namespace server_tests
