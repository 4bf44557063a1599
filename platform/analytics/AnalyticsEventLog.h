#pragma once
// An append-only file of analytics events, one compact JSON object per line. Safe to use from any thread;
// a write that fails is logged (once per run of failures) and the event is lost, never thrown. A line is
// written whole or not at all (a short write is cut off again), and a file that ends inside a line (torn
// by an earlier run) gets its line break before the next event.
#include <filesystem>
#include <mutex>
#include <string>

namespace platform {

class AnalyticsEventLog {
 public:
  explicit AnalyticsEventLog(std::filesystem::path file);

  // `jsonLine` is one compact JSON text without the line break.
  void Append(const std::string& jsonLine);
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
  bool failing_ = false;  // guarded by mutex_; keeps a broken file from flooding the log
};

}  // namespace platform
