// The storybook's headless tour (see Tour.h). Exits with 0 only when the tour reached its end.
//   storybook [--time-limit SECONDS] [DATA_FOLDER]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "app/Tour.h"

namespace {

constexpr int kUsageError = 2;
constexpr double kMaxTimeLimit = 3600.0;
constexpr std::size_t kMaxArgument = 4096;

bool ParseSeconds(std::string_view text, double& out) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !(value > 0) || value > kMaxTimeLimit) return false;
  out = value;
  return true;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "storybook: %s\nusage: storybook [--time-limit SECONDS] [DATA_FOLDER]\n", problem);
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  TourOptions options;
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.size() > kMaxArgument) return Usage("argument too long");
    if (arg == "--time-limit") {
      if (i + 1 >= argc || !ParseSeconds(argv[i + 1], options.timeLimitSeconds))
        return Usage("--time-limit takes a number of seconds above 0 and up to 3600");
      ++i;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option");
    } else if (folderGiven) {
      return Usage("more than one data folder");
    } else {
      options.dataFolder = arg;
      folderGiven = true;
    }
  }
  return RunTour(options) ? EXIT_SUCCESS : EXIT_FAILURE;
}
