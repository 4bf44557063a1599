// A 4096 x 4096 clip (64 MiB per RGBA frame) at 5 pictures a second, so the decoder runs ahead, played
// into a texture. Timed: the main thread's frame in which a new picture reaches the texture. Also
// reported: the process's peak resident size, which the frames held ahead dominate. Run on its own for a
// meaningful peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/support/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/media/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

constexpr int kSide = 4096;
constexpr int kFrames = 8;

std::filesystem::path WriteClip(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const auto path = folder / "big.y4m";
  std::ofstream out(path, std::ios::binary);
  out << "YUV4MPEG2 W" << kSide << " H" << kSide << " F5:1 Ip A1:1 C420jpeg\n";
  const size_t luma = static_cast<size_t>(kSide) * kSide;
  for (int i = 0; i < kFrames; ++i) {
    out << "FRAME\n" << std::string(luma, static_cast<char>(40 + 20 * i)) << std::string(luma / 2, '\x80');
  }
  return path;
}

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LargeClipFrameHandover(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "storybook-video-bench";
  const auto clip = WriteClip(folder);
  Resources::SetRoot(folder);
  Engine engine(bench_support::BenchEngineOptions("storybook-video-bench-data"));
  const double before = PeakResidentMiB();
  int64_t pictures = 0;
  for (auto _ : state) {
    auto* player = GameObject::Create("tv")->AddComponent<VideoPlayer>([&](VideoPlayer& p) {
      p.url = clip.string();
      p.playOnAwake = false;
    });
    player->Play();
    bool ended = false;
    player->loopPointReached.AddListener([&](VideoPlayer&) { ended = true; });
    double shownSeconds = 0;
    int64_t shown = 0;
    while (!ended) {
      const int64_t frameBefore = player->frame();
      const auto began = std::chrono::steady_clock::now();
      engine.Step();
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      if (player->frame() != frameBefore) {
        shownSeconds += took;
        ++shown;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the decoder keeps ahead, as in real playback
    }
    pictures += shown;
    state.SetIterationTime(shown ? shownSeconds / static_cast<double>(shown) : 0);
    Destroy(player->gameObject());
    engine.Step();
  }
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["peak RSS before MiB"] = before;
  state.counters["peak RSS after MiB"] = PeakResidentMiB();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargeClipFrameHandover)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
