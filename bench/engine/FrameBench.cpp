// One frame of a busy scene: 1,000 active objects, each with a component doing a little work in Update and
// one routine waiting on NextFrame, plus 200 running tweens.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/object/Component.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class Busy : public Component {
 public:
  float phase = 0;
  int ticks = 0;

 protected:
  void Start() override { StartRoutine(Tick()); }
  void Update() override { phase += 0.01f * static_cast<float>(ticks & 7); }

 private:
  Routine Tick() {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

void BM_BusyFrame(benchmark::State& state) {
  Engine engine(bench_support::BenchEngineOptions("storybook-bench"));
  const int objects = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  for (int i = 0; i < objects; ++i) {
    GameObject* go = GameObject::Create("obj" + std::to_string(i));
    go->AddComponent<Busy>();
    if (i < tweens) Tweens::Scale(*go, {1.1f, 1.1f, 1.1f}, 0.4f).SetLoops(-1, LoopType::PingPong);
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyFrame)->Args({1000, 200})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
