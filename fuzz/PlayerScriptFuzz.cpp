// The player's --script file, read as the player reads it: the file with its size limit, then the steps.
#include <cstdlib>

#include "app/PlayerScript.h"
#include "app/TextFile.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path file = fuzz::WriteScratchFile("script.json", fuzz::AsText(data, size));
  const auto text = storybook::ReadTextFile(file, storybook::kMaxScriptBytes);
  if (!text) return 0;
  const auto steps = storybook::ParseScript(*text, file.string());
  if (steps.ok() != steps.error().empty()) std::abort();  // refused exactly when there is a reason
  if (!steps) return 0;
  if (steps->size() > storybook::kMaxScriptSteps) std::abort();
  for (const storybook::ScriptStep& step : *steps) (void)storybook::ActionName(step.action);
  return 0;
}
