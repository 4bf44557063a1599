// The game-data document's paths on generated catalogues, each beside its floor timed in the same
// iterations: the warm cache (file to records) against reading the file, decoding its UTF-16 and a simdjson
// parse of the decoded text, in a warm process and in a fresh one; the download (the body the content server
// serves to cache file written and records built) against a Boost.JSON parse of the same body alone; and the
// resident memory of a catalogue read and held with its text, peak included, against the document. Each
// benchmark's label names the kernels that ran: simdjson's DOM kernel (chosen at run time), the kernel its
// header-only on-demand parser gets at these build flags, and the UTF-16 kernel.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "appstate/GameDataFile.h"
#include "appstate/PrefsKeys.h"
#include "appstate/SharedText.h"
#include "appstate/Unescape.h"
#include "appstate/Utf16Le.h"
#include "bench/support/Catalogue.h"
#include "bench/support/Floor.h"
#include "bench/support/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "hub/CacheFiles.h"
#include "hub/GameDataDownload.h"
#include "hub/GameDataReader.h"
#include "hub/GameDataTextReader.h"
#include "hub/MainMenuController.h"
#include "platform/Services.h"
#include "platform/browser/ScriptedBrowser.h"
#include "tests/support/MenuScene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
  Clock::duration total{};
  template <class F>
  void Time(F&& f) {
    const auto start = Clock::now();
    f();
    total += Clock::now() - start;
  }
  double Ms(const benchmark::State& s) const {
    return std::chrono::duration<double, std::milli>(total).count() /
           static_cast<double>(std::max<benchmark::IterationCount>(s.iterations(), 1));
  }
};

// One cache file per catalogue size, written as the app writes it.
struct Catalogue {
  explicit Catalogue(int items) : text(bench_support::GameDataDocumentText({.items = items})) {
    file = std::filesystem::temp_directory_path() /
           ("storybook-bench-gamedata-" + std::to_string(::getpid()) + "-" + std::to_string(items) + ".txt");
    velmora::WriteGameDataCache(file, text);
  }
  ~Catalogue() { std::filesystem::remove(file); }
  std::string text;
  std::filesystem::path file;
};

const Catalogue& CatalogueOf(int items) {
  static Catalogue small(1000), medium(10000), large(50000);
  return items == 1000 ? small : items == 10000 ? medium : large;
}

// The kernels that run: the floor's simdjson DOM is chosen at run time by the library; the dedicated reader
// is a forward scanner (its string runs found 16 bytes at a time with SSE2).
std::string KernelLabel() {
  return std::string("floor simdjson dom: ") + simdjson::get_active_implementation()->name() +
         ", reader: forward scanner, utf16: " + velmora::Utf16KernelName(velmora::BestUtf16Kernel());
}

void BM_WarmCacheToRecords(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  simdjson::padded_string padded(c.text);
  simdjson::dom::parser floorParser;
  Timer dedicated, general, floor, oldFloor, decode, parseOnly;
  for (auto _ : state) {
    std::optional<velmora::GameDataDocument> doc;
    dedicated.Time([&] {
      // As the start-up's worker does it: a reader of its own, the records viewing the decoded text.
      const velmora::SharedText text(velmora::ReadGameDataCache(c.file).value_or(std::string()));
      velmora::GameDataTextReader reader;
      doc = reader.Read(text);
      if (!doc || reader.lastPath() != velmora::GameDataTextReader::Path::Dedicated) state.SkipWithError("not read");
    });
    state.PauseTiming();
    doc.reset();  // freeing the records is no part of the start-up (the menu keeps them)
    floor.Time([&] {
      // The same work without the records: the file read, its UTF-16 decoded, the text parsed in place.
      auto bytes = engine::ReadDataFile(c.file, velmora::kMaxGameDataCacheBytes);
      std::optional<std::string> text = velmora::DecodeUtf16Le(*bytes);
      simdjson::dom::element e;
      if (floorParser.parse(*text).get(e)) state.SkipWithError("simdjson refused the document");
    });
    oldFloor.Time([&] {
      auto bytes = engine::ReadDataFile(c.file, velmora::kMaxGameDataCacheBytes);
      simdjson::dom::element e;
      if (floorParser.parse(padded).get(e)) state.SkipWithError("simdjson refused the document");
      benchmark::DoNotOptimize(bytes->data());
    });
    decode.Time([&] {
      std::optional<std::string> text = velmora::ReadGameDataCache(c.file);
      benchmark::DoNotOptimize(text->data());
    });
    parseOnly.Time([&] {
      simdjson::dom::element e;
      if (floorParser.parse(padded).get(e)) state.SkipWithError("simdjson refused the document");
    });
    std::optional<velmora::GameDataDocument> before;
    general.Time([&] {
      std::optional<std::string> text = velmora::ReadGameDataCache(c.file);
      before = velmora::ReadGameDataText(*text);
    });
    before.reset();
    state.ResumeTiming();
  }
  state.counters["dedicated_ms"] = dedicated.Ms(state);
  state.counters["general_ms"] = general.Ms(state);
  state.counters["floor_read_decode_simdjson_ms"] = floor.Ms(state);
  state.counters["ratio_to_floor"] = dedicated.Ms(state) / floor.Ms(state);
  // The floor before the decode counted: the file read and a simdjson parse of a ready copy of the text.
  state.counters["old_floor_read_simdjson_ms"] = oldFloor.Ms(state);
  state.counters["read_and_utf16_decode_ms"] = decode.Ms(state);
  state.counters["simdjson_parse_ms"] = parseOnly.Ms(state);
  state.counters["general_ratio_to_floor"] = general.Ms(state) / floor.Ms(state);
  state.SetLabel(KernelLabel());
}
BENCHMARK(BM_WarmCacheToRecords)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Output of one gamedata_once run: wall and CPU milliseconds of the read, its minor page faults.
struct OnceResult {
  double wallMs = -1, cpuMs = -1, faults = -1;
};

OnceResult RunOnce(const char* mode, const std::filesystem::path& file) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string fileName = file.string();
  char* args[] = {const_cast<char*>(GAMEDATA_ONCE), const_cast<char*>(mode), const_cast<char*>(fileName.c_str()), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, GAMEDATA_ONCE, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (spawned == 0) ::waitpid(child, &status, 0);
  OnceResult r;
  long faults = -1;
  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(out.c_str(), "%lf %lf %ld", &r.wallMs, &r.cpuMs, &faults) != 3)
    return {};
  r.faults = static_cast<double>(faults);
  return r;
}

// The start-up a user meets: one read of the warm cache (the file in the page cache) in a fresh process,
// where first-touch page faults weigh; beside it, alternating run by run, the floor's work in a fresh process.
void BM_WarmCacheFreshProcess(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  double readerWall = 0, readerCpu = 0, readerFaults = 0, floorWall = 0, floorCpu = 0, floorFaults = 0;
  for (auto _ : state) {
    const OnceResult reader = RunOnce("reader", c.file);
    const OnceResult floor = RunOnce("floor", c.file);
    if (reader.wallMs < 0 || floor.wallMs < 0) {
      state.SkipWithError("a fresh process failed");
      break;
    }
    state.SetIterationTime(reader.wallMs / 1e3);
    readerWall += reader.wallMs, readerCpu += reader.cpuMs, readerFaults += reader.faults;
    floorWall += floor.wallMs, floorCpu += floor.cpuMs, floorFaults += floor.faults;
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["reader_wall_ms"] = readerWall / n;
  state.counters["reader_cpu_ms"] = readerCpu / n;
  state.counters["reader_minor_faults"] = readerFaults / n;
  state.counters["floor_wall_ms"] = floorWall / n;
  state.counters["floor_cpu_ms"] = floorCpu / n;
  state.counters["floor_minor_faults"] = floorFaults / n;
  state.counters["ratio_to_floor"] = floorWall > 0 ? readerWall / floorWall : 0;
  state.SetLabel(KernelLabel());
}
BENCHMARK(BM_WarmCacheFreshProcess)->Arg(10000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The download as the menu runs it, in the menu scene on the virtual clock (lockstep: a frame's delivery point
// waits for the jobs of the frame before, so a frame that waits costs no CPU of its own): from the frame in
// which the answer arrives, the backend client hands the body over as received, a worker unescapes it and
// reads its records, the next frame shows them (the category page built); a job then makes the cache text,
// encodes it and writes and flushes the file, and the version is stored. Timed: the main thread's CPU and the
// wall time from the answer's frame to the records shown (the benchmark's time), and to the version stored;
// the process's CPU in the same frames (the worker's share beside the main thread's). Out of the figures, in
// the same iteration: the worker's two steps alone, on this thread (memory it has used before) and on a
// fresh thread (as fresh as the worker's), and Boost.JSON parsing the same body, the floor. served:1 is the body as the content server sends it (indented, non-ASCII as escapes);
// served:0 the compact UTF-8 document.
void BM_DownloadBodyToCacheAndRecords(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Catalogue& c = CatalogueOf(count);
  const std::string body = state.range(1) == 1 ? bench_support::ServedBodyText(c.text) : c.text;
  engine::EngineOptions o = bench_support::BenchEngineOptions("storybook-bench-hub-body");
  testing_support::MenuSceneOptions options;
  o.buildList = {{"Home", [] {}}, {"VelmoraScene", [&options] { testing_support::BuildMenuScene(options); }}};
  engine::Engine engine(std::move(o));
  platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
  auto scripted = std::make_unique<engine::ScriptedTransport>();
  engine::ScriptedTransport& net = *scripted;
  engine::Http::Install(std::move(scripted));
  const std::string hub = "http://hub.bench";
  const std::string dataUrl = hub + "/storage/json_v2/json_data/app7.txt";
  net.Answer(options.toonsHost + "/velmoralink.txt", engine::ScriptedAnswer::Ok(hub + "#" + hub + "#100"));
  net.Answer(options.messagesHost + "/velmoralink.txt", engine::ScriptedAnswer::Ok(hub + "#" + hub + "#100"));
  net.Answer(hub + "/storage/json_v2/json_ver/app7.txt", engine::ScriptedAnswer::Ok(R"({"version":5})"));
  net.Answer(dataUrl, engine::ScriptedAnswer::Ok(body));
  auto requested = [&] {
    return std::count_if(net.requests().begin(), net.requests().end(),
                         [&](const engine::RecordedRequest& r) { return r.request.url == dataUrl; });
  };

  double mainCpu = 0, processCpu = 0, frameMs[2] = {0, 0};
  int frames = 0;
  Timer shown, flushed, unescape, reader, workerUnescape, workerReader, floor, freshFloor;
  for (auto _ : state) {
    engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 4);
    std::filesystem::remove(velmora::GameDataCacheFile());
    const auto before = requested();
    engine::SceneManager::LoadScene("VelmoraScene");
    for (int i = 0; i < 600 && requested() == before; ++i) engine.Step();
    // The answer arrives in the next frame.
    velmora::MainMenuController* menu = nullptr;
    auto recordsShown = [&] {
      menu = velmora::MainMenuController::Instance.get().get();
      return menu && menu->JsonData.Animations.size() == static_cast<size_t>(count) &&
             menu->categoryObjectParent->childCount() > 0;
    };
    frames = 0;
    const auto start = Clock::now();
    const double cpuStart = bench_support::FigureAndFloor::ThreadSeconds();
    timespec p0{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &p0);
    while (!recordsShown() && frames < 600) {
      const auto f0 = Clock::now();
      engine.Step();
      frameMs[std::min(frames, 1)] += std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
      ++frames;
    }
    timespec p1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &p1);
    processCpu += (p1.tv_sec - p0.tv_sec) * 1e3 + (p1.tv_nsec - p0.tv_nsec) / 1e6;
    const auto shownAt = Clock::now();
    mainCpu += bench_support::FigureAndFloor::ThreadSeconds() - cpuStart;
    shown.total += shownAt - start;
    state.SetIterationTime(std::chrono::duration<double>(shownAt - start).count());
    for (int i = 0; i < 600 && engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion, 0) != 5; ++i)
      engine.Step();
    flushed.total += Clock::now() - start;
    if (frames >= 600 || engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion, 0) != 5)
      state.SkipWithError("the records never showed or the version was never stored");
    engine::SceneManager::LoadScene("Home");
    engine.Step();
    {
      // The worker's steps alone, and the floor; their memory freed outside the timers.
      std::string text;
      unescape.Time([&] { text = velmora::UnescapeDownloadedBody(body); });
      std::optional<velmora::GameDataDocument> doc;
      reader.Time([&] { doc = velmora::GameDataTextReader().Read(text); });
      if (!doc || doc->animations.size() != static_cast<size_t>(count)) state.SkipWithError("not read");
      // The same on a thread of its own, whose memory is as fresh as the menu's worker's.
      std::thread([&] {
        std::string fresh;
        workerUnescape.Time([&] { fresh = velmora::UnescapeDownloadedBody(body); });
        std::optional<velmora::GameDataDocument> freshDoc;
        workerReader.Time([&] { freshDoc = velmora::GameDataTextReader().Read(fresh); });
      }).join();
      // The floor too, for reference: the figure's worker meets fresh memory, the floor below memory it has
      // used before.
      std::thread([&] {
        std::optional<boost::json::value> tree;
        freshFloor.Time([&] {
          boost::system::error_code ec;
          tree = boost::json::parse(body, ec);
        });
      }).join();
      std::optional<boost::json::value> parsed;
      floor.Time([&] {
        boost::system::error_code ec;
        parsed = boost::json::parse(body, ec);
      });
    }
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["records_shown_ms"] = shown.Ms(state);
  state.counters["main_thread_cpu_ms"] = mainCpu / n * 1e3;
  state.counters["frames_to_shown"] = frames;
  state.counters["process_cpu_ms"] = processCpu / n;
  state.counters["answer_frame_ms"] = frameMs[0] / n;
  state.counters["showing_frames_ms"] = frameMs[1] / n;
  state.counters["version_stored_ms"] = flushed.Ms(state);
  state.counters["alone_unescape_ms"] = unescape.Ms(state);
  state.counters["alone_reader_ms"] = reader.Ms(state);
  state.counters["fresh_thread_unescape_ms"] = workerUnescape.Ms(state);
  state.counters["fresh_thread_reader_ms"] = workerReader.Ms(state);
  state.counters["floor_boost_parse_ms"] = floor.Ms(state);
  state.counters["fresh_thread_boost_parse_ms"] = freshFloor.Ms(state);
  state.counters["cpu_ratio_to_floor"] = mainCpu / n * 1e3 / floor.Ms(state);
  state.counters["shown_ratio_to_floor"] = shown.Ms(state) / floor.Ms(state);
  state.counters["body_MB"] = static_cast<double>(body.size()) / 1e6;
  state.SetLabel(KernelLabel());
}
BENCHMARK(BM_DownloadBodyToCacheAndRecords)
    ->ArgsProduct({{10000}, {1, 0}})
    ->ArgNames({"items", "served"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The download pipeline on the body as served: the calling thread (the main thread in the menu's place)
// unescapes the body into a padded text and reads the records from it in place, which is when they can be
// shown; a background thread then makes the cache text (the compact copy when it is the printer's, else
// printed), encodes it and writes and flushes the file, which is when the version may be stored. Beside it,
// Boost.JSON parsing the same body alone.
void BM_DownloadBodyPipeline(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  const std::string body = bench_support::ServedBodyText(c.text);
  const std::filesystem::path file = c.file.string() + ".pipeline";
  double mainCpu = 0;
  int reused = 0;
  Timer shown, flushed, unescape, reader, floor;
  for (auto _ : state) {
    velmora::DownloadedRecords read;
    velmora::CacheWriteResult write;
    const auto start = Clock::now();
    const double cpuStart = bench_support::FigureAndFloor::ThreadSeconds();
    shown.Time([&] {
      unescape.Time([&] { read.text = velmora::UnescapeDownloadedBody(body); });
      reader.Time([&] { read.document = velmora::GameDataTextReader().Read(read.text); });
    });
    mainCpu += bench_support::FigureAndFloor::ThreadSeconds() - cpuStart;
    std::thread job([&] { write = velmora::CacheDownloadedText(read.text, file); });
    job.join();
    flushed.total += Clock::now() - start;
    state.PauseTiming();
    if (!write.cached || !read.document) state.SkipWithError("not written or not read");
    reused += velmora::CompactWhenPrinterForm(read.text).has_value();
    read = {};
    write = {};
    std::optional<boost::json::value> parsed;
    floor.Time([&] {
      boost::system::error_code ec;
      parsed = boost::json::parse(body, ec);
    });
    parsed.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(file);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["records_shown_ms"] = shown.Ms(state);
  state.counters["main_thread_cpu_ms"] = mainCpu / n * 1e3;
  state.counters["of_which_unescape_ms"] = unescape.Ms(state);
  state.counters["of_which_reader_ms"] = reader.Ms(state);
  state.counters["cache_flushed_ms"] = flushed.Ms(state);
  state.counters["compact_copy_reused"] = reused / n;
  state.counters["floor_boost_parse_ms"] = floor.Ms(state);
  state.counters["cpu_ratio_to_floor"] = mainCpu / n * 1e3 / floor.Ms(state);
  state.counters["shown_ratio_to_floor"] = shown.Ms(state) / floor.Ms(state);
  state.counters["body_MB"] = static_cast<double>(body.size()) / 1e6;
  state.SetLabel(KernelLabel());
}
BENCHMARK(BM_DownloadBodyPipeline)->Arg(10000)->ArgName("items")->Unit(benchmark::kMillisecond);

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

// Resident growth of reading the cache into records and holding them, peak included, measured in a child
// process so the heap the benchmark already used does not hide it, after one read there that is dropped. Returns {peak, held} growth in bytes.
template <class Read>
std::pair<double, double> ResidentGrowth(Read read) {
  int fds[2];
  if (::pipe(fds) != 0) return {-1, -1};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The code the read runs is paged into this child first (a child faults in every shared page it touches
    // anew, about half a megabyte here), so only the data counts.
    benchmark::DoNotOptimize(read());
    ::malloc_trim(0);  // what the benchmark freed before goes back, so reusing it shows as growth
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to the current size
    const long before = StatusKb("VmRSS");
    auto held = read();
    benchmark::DoNotOptimize(held);
    const long peak = StatusKb("VmHWM");
    ::malloc_trim(0);  // held: only what the records keep, not the reader's freed buffers
    const double out[2] = {static_cast<double>(peak - before) * 1024,
                           static_cast<double>(StatusKb("VmRSS") - before) * 1024};
    (void)!::write(fds[1], out, sizeof out);
    ::_exit(0);
  }
  ::close(fds[1]);
  double out[2] = {-1, -1};
  (void)!::read(fds[0], out, sizeof out);
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  return {out[0], out[1]};
}

void BM_CatalogueResidentMemory(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  const bool dedicated = state.range(1) == 1;
  std::pair<double, double> growth;
  for (auto _ : state) {
    growth = ResidentGrowth([&] {
      // Held: the records and the decoded text, which the menu keeps beside them (and the dedicated
      // reader's records view).
      const velmora::SharedText text(velmora::ReadGameDataCache(c.file).value_or(std::string()));
      std::optional<velmora::GameDataDocument> doc =
          dedicated ? velmora::GameDataTextReader().Read(text) : velmora::ReadGameDataText(text.view());
      return std::make_pair(text, std::move(doc));
    });
  }
  const double document = static_cast<double>(c.text.size());
  state.counters["document_MB"] = document / 1e6;
  state.counters["peak_growth_MB"] = growth.first / 1e6;
  state.counters["held_growth_MB"] = growth.second / 1e6;
  state.counters["peak_ratio_to_document"] = growth.first / document;
  state.counters["held_ratio_to_document"] = growth.second / document;
}
BENCHMARK(BM_CatalogueResidentMemory)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"items", "dedicated"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Where the peak above comes from: the same read stopped after the cache file is decoded (stage 0), and after
// simdjson has parsed the decoded text (stage 1), records not built.
void BM_CatalogueReadStagesMemory(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  const int stage = static_cast<int>(state.range(1));
  std::pair<double, double> growth;
  for (auto _ : state) {
    growth = ResidentGrowth([&] {
      std::optional<std::string> text = velmora::ReadGameDataCache(c.file);
      size_t seen = text ? text->size() : 0;
      if (stage == 0) return std::make_pair(std::move(text), seen);
      if (stage == 1 && text) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(*text).get(root) == simdjson::SUCCESS) seen += root.is_object() ? 1 : 0;
      }
      return std::make_pair(std::optional<std::string>(), seen);
    });
  }
  const double document = static_cast<double>(c.text.size());
  state.counters["peak_growth_MB"] = growth.first / 1e6;
  state.counters["peak_ratio_to_document"] = growth.first / document;
  state.counters["held_growth_MB"] = growth.second / 1e6;
}
BENCHMARK(BM_CatalogueReadStagesMemory)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"items", "stage"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The dedicated reader alone on text already decoded (a reader of its own each time, as the start-up has):
// the parse and the records, for profiling the part the floor lacks.
void BM_DedicatedReaderOnText(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  const velmora::SharedText text(c.text);
  for (auto _ : state) {
    velmora::GameDataTextReader reader;
    std::optional<velmora::GameDataDocument> doc = reader.Read(text);
    benchmark::DoNotOptimize(doc->animations.data());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DedicatedReaderOnText)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same on the served body once unescaped (indented), the records copying their strings (as the download
// reads it: 1) or viewing the text (0).
void BM_DedicatedReaderOnBody(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(10000);
  const std::string body = velmora::UnescapeDownloadedBody(bench_support::ServedBodyText(c.text));
  const velmora::SharedText shared(body);
  const bool copies = state.range(0) == 1;
  for (auto _ : state) {
    velmora::GameDataTextReader reader;
    std::optional<velmora::GameDataDocument> doc = copies ? reader.Read(std::string_view(body)) : reader.Read(shared);
    if (!doc || reader.lastPath() != velmora::GameDataTextReader::Path::Dedicated) state.SkipWithError("not read");
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DedicatedReaderOnBody)->ArgName("copies")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The UTF-16 kernels on the 10k catalogue: its cache file's bytes decoded (already in memory), and its text
// encoded. Arg: 0 scalar, 1 portable, 2 AVX2.
void BM_Utf16Kernels(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(10000);
  const auto kernel = static_cast<velmora::Utf16Kernel>(state.range(0));
  if (!velmora::Utf16KernelRuns(kernel)) {
    state.SkipWithError("this processor has not the kernel");
    return;
  }
  const std::string bytes = velmora::EncodeUtf16LeWith(velmora::Utf16Kernel::Scalar, c.text);
  Timer decode, encode;
  for (auto _ : state) {
    decode.Time([&] {
      std::optional<std::string> text = velmora::DecodeUtf16LeWith(kernel, bytes);
      benchmark::DoNotOptimize(text->data());
    });
    encode.Time([&] {
      std::string units = velmora::EncodeUtf16LeWith(kernel, c.text);
      benchmark::DoNotOptimize(units.data());
    });
  }
  state.counters["decode_ms"] = decode.Ms(state);
  state.counters["encode_ms"] = encode.Ms(state);
  state.SetLabel(velmora::Utf16KernelName(kernel));
}
BENCHMARK(BM_Utf16Kernels)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// simdjson's DOM parse of the 10k catalogue's text on each kernel this processor runs (the dedicated reader
// parses with the DOM, so it gets the run-time choice, printed in the label of the rows above).
void BM_SimdjsonKernels(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(10000);
  const auto& available = simdjson::get_available_implementations();
  const auto index = static_cast<size_t>(state.range(0));
  const simdjson::implementation* impl = index < available.size() ? available.begin()[index] : nullptr;
  if (!impl || !impl->supported_by_runtime_system()) {
    state.SkipWithError("this processor has not the kernel");
    return;
  }
  const simdjson::implementation* active = simdjson::get_active_implementation();
  simdjson::get_active_implementation() = impl;
  simdjson::padded_string padded(c.text);
  {
    simdjson::dom::parser parser;
    for (auto _ : state) {
      simdjson::dom::element e;
      if (parser.parse(padded).get(e)) state.SkipWithError("simdjson refused the document");
    }
  }
  simdjson::get_active_implementation() = active;
  state.SetLabel(impl->name());
}
BENCHMARK(BM_SimdjsonKernels)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
