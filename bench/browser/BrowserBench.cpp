// The real Chromium behind the web view, on the content server over loopback: start to the first page, page
// loads, a script's round trip, screencast frames a second into the view's rectangle, the browser's memory,
// and how long the app's frames take meanwhile. One run prints the figures (wall-clock times).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "platform/devtools/SharedBrowser.h"
#include "platform/webview/ChromiumWebView.h"
#include "tests/server/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every Frames call appends here, whatever it is waiting for; main clears it before the phase
// whose frame times it reports.
std::vector<double> frameMs;

// Runs frames at the display rate (16.7 ms apart) until `done`, timing each Step.
bool Frames(engine::Engine& e, const std::function<bool()>& done, double seconds, bool paced = true) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before each step, so one that already holds returns true without
  // running a frame. The time limit is checked only between steps, so a long step can overrun it.
  while (!done()) {
    if (Clock::now() > end) return false;
    const auto t = Clock::now();
    e.Step();
    frameMs.push_back(Ms(Clock::now() - t));
    // The deadline counts from the frame's start, so the step's own time is part of the 16.7 ms. A
    // 5 ms step sleeps about 11.7 ms, and one over the limit does not sleep at all.
    if (paced) std::this_thread::sleep_until(t + std::chrono::microseconds(16667));
  }
  return true;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Resident and proportional memory of every process with the run folder as its home (kB).
std::pair<long, long> Memory(const std::filesystem::path& runFolder) {
  long rss = 0, pss = 0;
  // The closing slash keeps a folder whose name merely starts with this one from matching.
  const std::string needle = runFolder.string() + "/";
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Only the all-digit entries of /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream env(entry.path() / "environ", std::ios::binary);
    // The variables in environ are separated by zero bytes, so the file is read whole and searched
    // as one string. One that can't be read gives empty text and is passed over.
    std::string text((std::istreambuf_iterator<char>(env)), std::istreambuf_iterator<char>());
    if (text.find(needle) == std::string::npos) continue;
    std::ifstream rollup(entry.path() / "smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
      long kb = 0;
      // RSS counts a shared page in full for every process that maps it, while PSS splits it among
      // them, so the RSS total overstates what the tree really uses.
      if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) rss += kb;
      if (std::sscanf(line.c_str(), "Pss: %ld kB", &kb) == 1) pss += kb;
    }
  }
  return {rss, pss};
}

}  // namespace

int main() {
  server_tests::ServerProcess server;
  if (!server.Start()) {
    std::fprintf(stderr, "the content server did not start\n");
    return 1;
  }
  const std::string page = server.Base("toons") + "/cartoon/play.html?id=201";
  engine::EngineOptions options;
  options.dataFolder = std::filesystem::temp_directory_path() / "browser-bench-data";
  engine::Engine e(options);

  platform::devtools::SharedBrowserOptions b;
  b.executable = platform::devtools::DevToolsClient::Find("");
  if (b.executable.empty()) {
    std::fprintf(stderr, "no Chromium found\n");
    return 1;
  }
  auto shared = std::make_shared<platform::devtools::SharedBrowser>(b);
  auto views = std::make_unique<platform::ChromiumWebViewService>(shared);
  std::unique_ptr<platform::WebView> view = views->Create();
  // The picture serial read further down belongs to the concrete class, not to the WebView
  // interface.
  auto* chromium = dynamic_cast<platform::ChromiumWebView*>(view.get());
  int finished = 0, status = 0;
  // The handler writes to locals of main by reference; the view is released below while they still
  // exist.
  view->SetNotices({{}, [&](int code, const std::string&) { ++finished, status = code; }, {}});
  view->SetFrame({0, 0, 640, 360});

  const auto t0 = Clock::now();
  view->Load(page);
  if (!Frames(e, [&] { return finished == 1; }, 30)) return 1;
  const double firstPage = Ms(Clock::now() - t0);
  std::printf("start to first page loaded (status %d): %.0f ms (browser's first message %.0f ms after spawn)\n", status,
              firstPage, shared->client().firstMessageSeconds() * 1000);

  std::vector<double> loads;
  for (int i = 0; i < 10; ++i) {
    const auto t = Clock::now();
    // Taken before Load, so the wait ends on a completion that comes after this request.
    const int before = finished;
    view->Load(page + "&n=" + std::to_string(i));
    // Unpaced, because sleeping between frames would round each load time up towards the next 16.7
    // ms step.
    Frames(e, [&] { return finished > before; }, 30, false);
    loads.push_back(Ms(Clock::now() - t));
  }
  std::printf("page load on loopback: median %.1f ms, max %.1f ms (10 loads)\n", Percentile(loads, 0.5),
              Percentile(loads, 1.0));

  for (const bool paced : {false, true}) {
    std::vector<double> trips;
    for (int i = 0; i < 100; ++i) {
      bool done = false;
      const auto t = Clock::now();
      view->EvaluateJavaScript("document.getElementById('tamselStatus').innerHTML",
                               [&](const platform::WebViewScriptResult&) {
                                 done = true;
                                 // The time is taken inside the callback, so the sleep that ends a
                                 // paced frame is not added to it.
                                 trips.push_back(Ms(Clock::now() - t));
                               });
      Frames(e, [&] { return done; }, 10, paced);
    }
    std::printf("script round trip, %s: median %.2f ms, p95 %.2f ms\n",
                paced ? "frames at 60 Hz (handed out at the frame after the answer)" : "frames back to back",
                Percentile(trips, 0.5), Percentile(trips, 0.95));
  }

  // Drops the frames of the load and script phases, many of them unpaced, so the last figure
  // covers only the time from showing the view.
  frameMs.clear();
  view->Show();
  // Waiting for the first picture keeps the screencast's start-up out of the rate.
  Frames(e, [&] { return chromium->picture().serial > 0; }, 10);
  const uint64_t first = chromium->picture().serial;
  const auto s0 = Clock::now();
  Frames(e, [&] { return Clock::now() - s0 > std::chrono::seconds(5); }, 10);
  // The serial's growth over the five seconds gives the rate: from 3 to 153 would be 30 frames/s.
  std::printf("screencast into a 640x360 view while the clip plays: %.1f frames/s\n",
              static_cast<double>(chromium->picture().serial - first) / 5.0);
  // Has to run before the shutdown below, while the browser's processes still exist.
  const auto [rss, pss] = Memory(shared->client().runFolder());
  std::printf("browser process tree: RSS %.0f MB, PSS %.0f MB\n", rss / 1024.0, pss / 1024.0);
  std::printf("app frames while the browser works (Step only): p99 %.2f ms, max %.2f ms over %zu frames\n",
              Percentile(frameMs, 0.99), Percentile(frameMs, 1.0), frameMs.size());

  // The view and its service go first: any owner still holding the browser would keep it alive
  // past shared.reset(), and the shutdown time would measure nothing.
  view.reset();
  views.reset();
  const auto c0 = Clock::now();
  shared.reset();
  std::printf("shutdown (Browser.close to no process left): %.0f ms\n", Ms(Clock::now() - c0));
  server.Stop();
  return 0;
}
