// The nesting limit against hostile input, and what writing only valid UTF-8 costs.
#include <benchmark/benchmark.h>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <string>

#include "engine/json/Json.h"

namespace {

// A megabyte of "[": refused once the nesting passes the limit.
void BM_ParseHostileOpenings(benchmark::State& state) {
  const std::string text(1 << 20, '[');
  for (auto _ : state) benchmark::DoNotOptimize(engine::json::Parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseHostileOpenings)->Unit(benchmark::kMicrosecond);

// A megabyte of balanced "[[...]]".
void BM_ParseHostileBalanced(benchmark::State& state) {
  const std::string text = std::string(1 << 19, '[') + std::string(1 << 19, ']');
  for (auto _ : state) benchmark::DoNotOptimize(engine::json::Parse(text));
}
BENCHMARK(BM_ParseHostileBalanced)->Unit(benchmark::kMicrosecond);

// A valid document nested to the limit.
void BM_ParseDeepestAccepted(benchmark::State& state) {
  const std::string text = std::string(engine::json::kMaxDepth, '[') + "1" + std::string(engine::json::kMaxDepth, ']');
  for (auto _ : state) {
    auto v = engine::json::Parse(text);
    if (!v) state.SkipWithError("refused");
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_ParseDeepestAccepted)->Unit(benchmark::kMicrosecond);

// 64 KiB of Persian text in one string: valid (arg 0) or with a stray byte every 64 (arg 1).
void BM_SerializeText(benchmark::State& state) {
  std::string text;
  while (text.size() < (64u << 10)) {
    text += "\xD8\xA8\xD8\xB1\xD9\x87 ";
    if (state.range(0) && text.size() % 64 < 7) text += '\xFF';
  }
  const boost::json::value v(text);
  for (auto _ : state) benchmark::DoNotOptimize(engine::json::Serialize(v));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SerializeText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Reference: Boost's own writer on the valid text, without the UTF-8 check.
void BM_SerializeTextBoostOnly(benchmark::State& state) {
  std::string text;
  while (text.size() < (64u << 10)) text += "\xD8\xA8\xD8\xB1\xD9\x87 ";
  const boost::json::value v(text);
  for (auto _ : state) benchmark::DoNotOptimize(boost::json::serialize(v));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SerializeTextBoostOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
