// The player's --script file, read as the player reads it: the file with its size limit, then the steps.
#include <cstdlib>

#include "app/PlayerScript.h"
#include "app/TextFile.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path file = fuzz::WriteScratchFile("script.json", fuzz::AsText(data, size));
  const storybook::TextFileResult text = storybook::ReadTextFile(file, storybook::kMaxScriptBytes);
  if (!text.text) return 0;
  const storybook::ScriptParseResult steps = storybook::ParseScript(*text.text, file.string());
  if (!steps.error.empty() && !steps.steps.empty()) std::abort();  // a refused script has no steps
  if (steps.steps.size() > storybook::kMaxScriptSteps) std::abort();
  for (const storybook::ScriptStep& step : steps.steps) (void)storybook::ActionName(step.action);
  return 0;
}
