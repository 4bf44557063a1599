#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <string>

#include "engine/time/Time.h"

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "storybook-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

namespace {
engine::EngineOptions MakeOptions(const std::filesystem::path& folder, HarnessOptions& o) {
  engine::EngineOptions e;
  e.clock = engine::EngineOptions::ClockKind::Virtual;
  e.frameSeconds = o.frameSeconds;
  e.dataFolder = folder;
  e.seed = o.seed;
  e.buildList = std::move(o.buildList);
  return e;
}
}  // namespace

EngineHarness::EngineHarness(HarnessOptions options) : ownedFolder_(std::make_unique<TempFolder>()) {
  engine_ = std::make_unique<engine::Engine>(MakeOptions(ownedFolder_->path(), options));
}

EngineHarness::EngineHarness(const std::filesystem::path& dataFolder, HarnessOptions options) {
  engine_ = std::make_unique<engine::Engine>(MakeOptions(dataFolder, options));
}

void EngineHarness::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step();
}

void EngineHarness::RunFor(double seconds) {
  const double end = engine::Time::time() + seconds - 1e-9;
  while (engine::Time::time() < end) engine_->Step();
}

bool EngineHarness::RunUntil(const std::function<bool()>& pred, double limitSeconds) {
  const double end = engine::Time::unscaledTime() + limitSeconds;
  while (!pred()) {
    if (engine::Time::unscaledTime() >= end) return false;
    engine_->Step();
  }
  return true;
}

}  // namespace testing_support
