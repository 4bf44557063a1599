// One story frame with a page full of props, each pulsing, swinging and tinting.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "story/ObjectBehaviourScript.h"

using namespace engine;

namespace {

void BM_StoryFrameWithProps(benchmark::State& state) {
  // Local to the function, so it is gone before the next run creates its own: a second live Engine
  // aborts the process.
  Engine engine(bench_support::BenchEngineOptions("storybook-bench-story"));
  const int props = static_cast<int>(state.range(0));
  for (int i = 0; i < props; ++i) {
    GameObject* go = GameObject::Create("prop" + std::to_string(i));
    // Lays the props out in rows of 25, 0.4 apart: prop 27 is in column 2 of row 1, at x -4.2 and
    // y -3.6.
    go->transform().SetPosition({static_cast<float>(i % 25) * 0.4f - 5, static_cast<float>(i / 25) * 0.4f - 4, 0});
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<SpriteRenderer>();
    auto* prop = go->AddComponent<ObjectBehaviourScript>([](ObjectBehaviourScript& p) {
      p.scaleObject = true;
      p.rotateObject = true;
      p.isPingPongRotate = true;
      p.rotateSpeed = 0.5f;
      p.isButton = true;
      p.useChangeColor = true;
    });
    prop->isPressed = i % 2 == 0;  // half tint towards the pressed colour, half fade back to white
  }
  // The first frame runs Start for every component, so it is kept out of the timed loop.
  engine.Step();
  for (auto _ : state) engine.Step();
  // Inverting the rate gives time per prop per frame: 1,000 frames of 500 props in one second come
  // to 2 microseconds.
  state.counters["ns_per_prop"] = benchmark::Counter(
      static_cast<double>(props), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoryFrameWithProps)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
