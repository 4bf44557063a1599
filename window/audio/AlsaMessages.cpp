/*
 * Replaces ALSA's error output with a handler that keeps a running count and the latest message
 * for the whole process. The handler writes the store and Take empties it under one mutex, so
 * messages may come from different threads. Messages sent before Catch has run are not kept.
 */
#include "window/audio/AlsaMessages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace window {
namespace {

// Includes the terminating zero, so vsnprintf cuts longer messages to 299 bytes.
constexpr std::size_t kMaxMessageBytes = 300;

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
AlsaMessages::Caught& Store() {
  static AlsaMessages::Caught caught;
  return caught;
}

// SDL opens ALSA on its own threads too; the lock keeps the store whole.
void Handler(const char* file, int line, const char* function, int err, const char* format, ...) {
  (void)file;
  (void)line;
  (void)function;
  char text[kMaxMessageBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = text;
  if (err != 0) message += std::string(": ") + snd_strerror(err);
  // Formatting is finished by now, so the lock covers only the store's update.
  std::lock_guard lock(Lock());
  ++Store().count;
  Store().last = std::move(message);
}

}  // namespace

void AlsaMessages::Catch() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(&Handler); });
}

AlsaMessages::Caught AlsaMessages::Take() {
  std::lock_guard lock(Lock());
  Caught caught = std::move(Store());
  // A moved-from Caught still holds its old count, so the store is reset explicitly.
  Store() = {};
  return caught;
}

}  // namespace window
