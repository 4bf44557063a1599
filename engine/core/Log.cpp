/*
 * Sends a log line to one destination: the innermost live capture, or else the chosen stream or
 * standard error. The level helpers all go through Write, which picks the destination under one
 * process-wide mutex. Captures form a stack linked through outer_, and their queries take the same
 * mutex, so other threads may log meanwhile.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Never destroyed: services torn down during static destruction may still write a line.
std::mutex& LogMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
LogCapture* g_capture = nullptr;  // guarded by LogMutex
std::FILE* g_output = nullptr;    // guarded by LogMutex; null: stderr
std::atomic<bool> g_enabled{true};

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  if (!g_enabled.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(LogMutex());
  if (g_capture) {
    g_capture->Add(level, text);
    return;
  }
  std::FILE* out = g_output ? g_output : stderr;
  // The precision bounds the read, since a string_view need not end in NUL.
  std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (g_output) std::fflush(g_output);  // a crash or a kill still leaves every line written so far
}

void Debug::SetOutput(std::FILE* out) {
  std::lock_guard lock(LogMutex());
  g_output = out;
}

void Debug::SetEnabled(bool on) { g_enabled.store(on, std::memory_order_relaxed); }
bool Debug::IsEnabled() { return g_enabled.load(std::memory_order_relaxed); }

LogCapture::LogCapture() {
  std::lock_guard lock(LogMutex());
  // The destructor puts this one back, so captures must end in reverse order of their creation.
  outer_ = g_capture;
  g_capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  g_capture = outer_;
}

// Takes no lock: Write already holds LogMutex, which is not recursive, so locking here would
// deadlock.
void LogCapture::Add(LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); }

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(LogMutex());
  return entries_;
}

// Count does the locking; holding the mutex here as well would deadlock.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(LogMutex());
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Counts entries, not occurrences: "a" in the single line "a a" gives 1.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(LogMutex());
  int n = 0;
  for (const auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(LogMutex());
  entries_.clear();
}

}  // namespace engine
