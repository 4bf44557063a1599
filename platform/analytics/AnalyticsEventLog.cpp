#include "platform/analytics/AnalyticsEventLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {

AnalyticsEventLog::AnalyticsEventLog(std::filesystem::path file) : file_(std::move(file)) {}

void AnalyticsEventLog::Append(const std::string& jsonLine) {
  std::lock_guard lock(mutex_);
  // Opened per event so a line is on disk as soon as it is written, even if the app dies right after.
  std::FILE* f = std::fopen(file_.c_str(), "ab");
  bool ok = f != nullptr;
  int error = ok ? 0 : errno;
  if (ok) {
    const std::string line = jsonLine + "\n";
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    if (!ok) error = errno;
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      error = errno;
    }
  }
  if (!ok && !failing_)
    engine::Debug::LogError("Analytics: cannot write the event log " + file_.string() + ": " + std::strerror(error));
  failing_ = !ok;
}

}  // namespace platform
