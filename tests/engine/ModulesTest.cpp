// Modules loaded on first use: found in the build tree from a program inside it, a missing symbol or module
// told apart, and every place looked in named.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Modules.h"
#include "engine/video/VideoStream.h"

namespace {

TEST(Modules, AModuleIsFoundItsSymbolsTakenAndWhatIsMissingSaid) {
  std::string error;
  EXPECT_NE(engine::ModuleSymbol(engine::kVideoModule, engine::kVideoModuleEntry, &error), nullptr) << error;

  EXPECT_EQ(engine::ModuleSymbol(engine::kVideoModule, "no_such_entry", &error), nullptr);
  EXPECT_EQ(error, std::string(engine::kVideoModule) + " has no no_such_entry");

  const std::string missing = "libstorybook-missing.so";
  const auto candidates = engine::ModuleCandidates(missing);
  ASSERT_EQ(candidates.size(), 3u);  // next to the program, the installed folder, the build tree's
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second answer is the first's, not tried again
    error.clear();
    EXPECT_EQ(engine::ModuleSymbol(missing, "anything", &error), nullptr);
    EXPECT_EQ(error.rfind("cannot load " + missing + " (", 0), 0u) << error;
    for (const auto& place : candidates) EXPECT_NE(error.find(place.string() + ": not there"), std::string::npos) << error;
  }
}

}  // namespace
