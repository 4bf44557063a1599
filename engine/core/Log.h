#pragma once
// The engine's debug log: one process-wide stream, safe to write from any thread.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // The global switch: while off, nothing is written anywhere.
  static void SetEnabled(bool on);
  static bool IsEnabled();
  // Where lines go when no capture is active: standard error unless set (the player's log file). The
  // caller keeps the stream open until it sets another; nullptr goes back to standard error.
  static void SetOutput(std::FILE* out);
};

// Collects log lines instead of printing them while it lives; captures nest (innermost wins).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  friend class Debug;
  void Add(LogLevel level, std::string_view text);
  LogCapture* outer_;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
