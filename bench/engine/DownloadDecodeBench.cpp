// The main thread's longest Network point while a large picture download completes (a 2048 x 2048 PNG
// with noise, about 16 MB decoded), and the same for a one-pixel PNG as a reference. Timed: the transport's
// Network frame hook, i.e. taking the finished transfer and resuming the routine with its texture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/support/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/media/Texture.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "tests/engine/http/LoopbackServer.h"

using namespace engine;

namespace {

std::string NoisyPng(int side) {
  Texture t(side, side);
  uint32_t x = 12345;
  for (auto& b : t.pixels()) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  const auto png = t.EncodeToPNG();
  return std::string(png.begin(), png.end());
}

class Fetcher : public Component {
 public:
  bool done = false;
  bool decoded = false;
  Routine Fetch(std::string url) {
    HttpResult r = co_await Http::Get(url, HttpOptions{{}, 60, HttpDownload::Texture});
    decoded = r.ok() && r.texture && !r.texture->empty();
    done = true;
  }
};

void BM_LongestNetworkPointWhileAPictureArrives(benchmark::State& state) {
  testing_support::LoopbackServer server(8);
  server.SetContent("picture.png", NoisyPng(static_cast<int>(state.range(0))), "image/png");
  Engine engine(bench_support::BenchEngineOptions("storybook-download-decode-bench"));

  std::chrono::steady_clock::time_point began;
  double hookSeconds = 0;
  engine.AddFrameHook(FrameHook::Network, [&] { began = std::chrono::steady_clock::now(); });
  Http::Install(std::make_unique<CurlTransport>());
  engine.AddFrameHook(FrameHook::Network, [&] {
    hookSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  });

  bool allDecoded = true;
  for (auto _ : state) {
    auto* f = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    f->StartRoutine(f->Fetch(server.Url("/content/picture.png")));
    double longest = 0;
    while (!f->done) {
      engine.Step();
      longest = std::max(longest, hookSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    allDecoded = allDecoded && f->decoded;
    state.SetIterationTime(longest);
    Destroy(f->gameObject());
    engine.Step();
  }
  state.counters["decoded"] = allDecoded ? 1 : 0;
  Http::Uninstall();
}
BENCHMARK(BM_LongestNetworkPointWhileAPictureArrives)
    ->Arg(1)
    ->Arg(2048)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

}  // namespace
