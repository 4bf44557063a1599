// One story frame with a page full of props, each pulsing, swinging and tinting, 50 of them also walking a
// ping-pong path in a routine; beside it, its floor: a loop doing the same arithmetic on plain arrays (the
// same math functions, no objects, components or routines).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchEngine.h"
#include "bench/support/Floor.h"
#include "engine/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "story/ObjectBehaviourScript.h"
#include "story/SmoothStep.h"

using namespace engine;

namespace {

// Length of one leg of the walk, shared by the components and the plain loop so that both move
// equally fast. At 1/60 s a frame a leg takes about 90 frames.
constexpr float kMoveSeconds = 1.5f;

// What the props' LateUpdate and the movers' smooth-step legs compute, as plain arrays.
struct PlainProps {
  std::vector<Quaternion> rotation;
  std::vector<Vector3> scale, position;
  std::vector<float> rotateSpeed, currentScale;
  std::vector<Color> color;
  std::vector<bool> pressed;
  // start and end are the fixed ends of the path, from and to the leg being walked, and t the
  // fraction of it done.
  struct Mover {
    Vector3 start, end, from, to;
    float t = 0;
    bool toStart = false;
  };
  std::vector<Mover> movers;

  // Lays the props out 25 to a row, 0.4 apart: prop 26 has column 1 and row 1, so it stands at
  // (-4.6, -3.6). moving must not exceed props, since each mover starts from the position of the
  // prop with its index.
  PlainProps(int props, int moving) {
    for (int i = 0; i < props; ++i) {
      rotation.push_back(Quaternion::identity());
      scale.push_back({1.1f, 1.1f, 1.1f});
      position.push_back({static_cast<float>(i % 25) * 0.4f - 5, static_cast<float>(i / 25) * 0.4f - 4, 0});
      rotateSpeed.push_back(0.5f);
      currentScale.push_back(1.1f);
      color.push_back(Color::white());
      pressed.push_back(i % 2 == 0);
    }
    for (int i = 0; i < moving; ++i) {
      const Vector3 p = position[static_cast<size_t>(i)];
      movers.push_back({p, p + Vector3{1, 0.5f, 0}, p, p + Vector3{1, 0.5f, 0}});
    }
  }

  void Frame(float dt) {
    const Color pressedColor = Color32{183, 163, 123, 255}.ToColor();
    for (size_t i = 0; i < rotation.size(); ++i) {
      // Normalized every frame, or rounding errors would pile up in a quaternion that is
      // multiplied without end.
      rotation[i] = (rotation[i] * Quaternion::AngleAxis(rotateSpeed[i], Vector3::forward())).normalized();
      const float angle = rotation[i].eulerAngles().z;
      if (angle > 9.5f || angle < -11.5f) rotateSpeed[i] = -rotateSpeed[i];
      const float k = Mathf::Clamp01(dt * 2.0f);
      const Vector3 s = Vector3::LerpUnclamped(scale[i], {currentScale[i], currentScale[i], currentScale[i]}, k);
      scale[i] = s;
      // A lerp nears its goal in ever smaller steps, so the goal flips 0.05 early. At 1.1 it turns
      // to 0.9, and the next 1/60 s frame moves the scale by a thirtieth of the gap, to about
      // 1.093; at 0.95 it turns back.
      if (s.x >= 1.1f - 0.05f) currentScale[i] = 0.9f;
      else if (s.x <= 0.9f + 0.05f) currentScale[i] = 1.1f;
      const float c = Mathf::Clamp01(dt * 5.0f);
      const Color to = pressed[i] ? pressedColor : Color::white();
      color[i] = {Mathf::LerpUnclamped(color[i].r, to.r, c), Mathf::LerpUnclamped(color[i].g, to.g, c),
                  Mathf::LerpUnclamped(color[i].b, to.b, c), Mathf::LerpUnclamped(color[i].a, to.a, c)};
    }
    for (size_t i = 0; i < movers.size(); ++i) {
      Mover& m = movers[i];
      m.t += dt / kMoveSeconds;
      // The last step lands exactly on the end, because t may overshoot 1.
      position[i] = m.t >= 1 ? m.to : m.from + (m.to - m.from) * story::SmoothStep01(m.t);
      if (m.t < 1) continue;
      // The next leg starts where this one ended: after the first, toStart becomes true and the
      // mover heads back to start.
      m.t = 0;
      m.toStart = !m.toStart;
      m.from = position[i];
      m.to = m.toStart ? m.start : m.end;
    }
    benchmark::DoNotOptimize(rotation.data());
    benchmark::DoNotOptimize(position.data());
    benchmark::DoNotOptimize(color.data());
  }
};

void BM_StoryFrameWithProps(benchmark::State& state) {
  Engine engine(bench_support::BenchEngineOptions("storybook-bench-story"));
  const int props = static_cast<int>(state.range(0));
  const int moving = static_cast<int>(state.range(1));
  for (int i = 0; i < props; ++i) {
    GameObject* go = GameObject::Create("prop" + std::to_string(i));
    const Vector3 at{static_cast<float>(i % 25) * 0.4f - 5, static_cast<float>(i / 25) * 0.4f - 4, 0};
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<SpriteRenderer>();
    auto* prop = go->AddComponent<ObjectBehaviourScript>([&](ObjectBehaviourScript& p) {
      p.scaleObject = true;
      p.rotateObject = true;
      p.isPingPongRotate = true;
      p.rotateSpeed = 0.5f;
      p.isButton = true;
      p.useChangeColor = true;
      if (i < moving) {
        p.moveObject = true;
        p.moveLoop = true;
        p.movePingPong = true;
        p.moveTime = kMoveSeconds;
        p.startPosition = at;
        p.endPosition = at + Vector3{1, 0.5f, 0};
      }
    });
    prop->isPressed = i % 2 == 0;  // half tint towards the pressed colour, half fade back to white
  }
  PlainProps plain(props, moving);
  // One untimed frame first: it keeps first-frame work out of the figures and leaves in deltaTime
  // the frame length that the plain loop is given.
  engine.Step();
  const float dt = Time::deltaTime();
  bench_support::FigureAndFloor timing;
  for (auto _ : state) {
    timing.Figure(state, [&] { engine.Step(); });
    timing.Floor([&] { plain.Frame(dt); });
  }
  timing.Report(state);
  state.counters["routines"] = static_cast<double>(moving);
}
// 500 props, 50 of them moving. Manual time is needed because Figure reports only the engine's
// frame with SetIterationTime; otherwise the floor's work would count too.
BENCHMARK(BM_StoryFrameWithProps)->Args({500, 50})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
