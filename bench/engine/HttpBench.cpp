// The main thread's share of the real transport per frame, with 200 transfers always in flight on loopback
// (the server answers each after 50 ms and every routine asks again at once). Timed: the Network frame hook,
// i.e. taking finished transfers and resuming their routines (which start the next requests).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/support/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "tests/engine/http/LoopbackServer.h"

using namespace engine;

namespace {

int64_t g_completions = 0;

class Poller : public Component {
 public:
  Routine Loop(std::string url) {
    while (true) {
      HttpResult r = co_await Http::Get(url, HttpOptions{{}, 10, HttpDownload::Text});
      if (!r.ok()) co_return;  // a failure would come back at once: never spin on it
      ++g_completions;
    }
  }
};

void BM_NetworkHookWith200InFlight(benchmark::State& state) {
  testing_support::LoopbackServer server(256);
  Engine engine(bench_support::BenchEngineOptions("storybook-http-bench"));

  // Hooks of one point run in the order they were added: these two bracket the transport's hook.
  std::chrono::steady_clock::time_point began;
  double hookSeconds = 0;
  engine.AddFrameHook(FrameHook::Network, [&] { began = std::chrono::steady_clock::now(); });
  Http::Install(std::make_unique<CurlTransport>());
  engine.AddFrameHook(FrameHook::Network, [&] {
    hookSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  });

  constexpr int kInFlight = 200;
  const std::string url = server.Url("/delay/50");
  for (int i = 0; i < kInFlight; ++i) {
    auto* p = GameObject::Create("poller")->AddComponent<Poller>();
    p->StartRoutine(p->Loop(url));
  }
  // Warm up until every connection is open and answers flow.
  for (int i = 0; i < 200; ++i) {
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  g_completions = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Step();
    state.SetIterationTime(hookSeconds);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the rest of a frame
  }
  state.counters["completions/frame"] = static_cast<double>(g_completions) / static_cast<double>(frames);
  state.counters["in flight"] = static_cast<double>(Http::transport()->inFlight());
  Http::Uninstall();
}
BENCHMARK(BM_NetworkHookWith200InFlight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
