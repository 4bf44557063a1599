// Peak memory of one download whose body inflates far beyond its size on the wire: about 256 KB of gzip
// that decompresses to 256 MiB of zeros. Run on its own (one benchmark per process), since the figure is
// the process's peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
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

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

class Fetcher : public Component {
 public:
  bool done = false;
  HttpResult result;
  Routine Fetch(std::string url) {
    result = co_await Http::Get(url, HttpOptions{{}, 60, HttpDownload::Bytes});
    done = true;
  }
};

void BM_InflatingBodyPeakMemory(benchmark::State& state) {
  testing_support::LoopbackServer server(8);
  Engine engine(bench_support::BenchEngineOptions("storybook-http-body-bench"));
  Http::Install(std::make_unique<CurlTransport>());
  const double before = PeakResidentMiB();
  HttpResult last;
  for (auto _ : state) {
    auto* f = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    f->StartRoutine(f->Fetch(server.Url("/gzip/" + std::to_string(state.range(0)))));
    while (!f->done) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    last = std::move(f->result);
    Destroy(f->gameObject());
    engine.Step();
  }
  state.counters["peak RSS before MiB"] = before;
  state.counters["peak RSS after MiB"] = PeakResidentMiB();
  state.counters["body MiB"] = static_cast<double>(last.body.size()) / (1 << 20);
  state.counters["succeeded"] = last.ok() ? 1 : 0;
  state.SetLabel(last.ok() ? "success" : last.error);
  Http::Uninstall();
}
BENCHMARK(BM_InflatingBodyPeakMemory)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
