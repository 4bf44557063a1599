#include "engine/core/DataFiles.h"

#include <cctype>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

namespace engine {
namespace {

constexpr size_t kMaxFileName = 255;  // NAME_MAX on Linux file systems

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The files and folders the app itself keeps in the data folder: the store, its temporary and its
// kept-aside damaged copies, the temporary of any file being replaced, the game-data cache, the fallback
// device id, the analytics log and the screenshots folder. A name from server data taking one would replace
// saved values or another write's half-written file, or make a folder impossible to create. Compared
// without case, for data folders on such file systems.
bool ReservedByApp(std::string_view name) {
  constexpr std::string_view kStore = "prefs.json";
  constexpr std::string_view kTemporary = ".tmp";
  constexpr std::string_view kOwnNames[] = {"GameDataJson.txt", "device-id", "analytics.jsonl", "screenshots"};
  if (name.size() >= kStore.size() && EqualsNoCase(name.substr(0, kStore.size()), kStore) &&
      (name.size() == kStore.size() || name[kStore.size()] == '.'))
    return true;
  for (std::string_view own : kOwnNames)
    if (EqualsNoCase(name, own)) return true;
  return name.size() >= kTemporary.size() && EqualsNoCase(name.substr(name.size() - kTemporary.size()), kTemporary);
}

bool Unsafe(unsigned char c) { return c == '/' || c == '\\' || c < 0x20 || c == 0x7F; }

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

}  // namespace

std::optional<std::string> SafeDataFileName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const bool onlyDots = name.find_first_not_of('.') == std::string_view::npos;
  bool safe = !onlyDots;
  for (unsigned char c : name) safe = safe && !Unsafe(c);
  std::string out;
  if (safe) {
    out = std::string(name);
  } else {
    out.reserve(name.size() + 16);
    for (unsigned char c : name) {
      if (Unsafe(c) || (onlyDots && c == '.')) AppendEscape(out, c);
      else out += static_cast<char>(c);
    }
  }
  if (out.size() > kMaxFileName || ReservedByApp(out)) return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> DataFilePath(const std::filesystem::path& folder, std::string_view name) {
  std::optional<std::string> safe = SafeDataFileName(name);
  if (!safe) return std::nullopt;
  return folder / *safe;
}

std::optional<std::filesystem::path> DataFilePath(std::string_view name) {
  return DataFilePath(Application::persistentDataPath(), name);
}

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, size_t maxBytes) {
  FileReadResult r = ReadBoundedFile(file, maxBytes);
  switch (r.failure) {
    case FileReadFailure::None:
    case FileReadFailure::Missing:
      break;
    case FileReadFailure::CannotOpen:
      Debug::LogWarning("Cannot open " + file.string() + ": " + std::strerror(r.error));
      break;
    case FileReadFailure::Folder:
    case FileReadFailure::NotRegular:
      Debug::LogWarning(file.string() + " is not a regular file");
      break;
    case FileReadFailure::TooLarge:
      Debug::LogWarning(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
      break;
    case FileReadFailure::ReadFailed:
      Debug::LogWarning("Cannot read " + file.string() + ": " + std::strerror(r.error));
      break;
  }
  return std::move(r.bytes);
}

bool ReplaceDataFile(const std::filesystem::path& file, std::string_view bytes) {
  std::string error;
  if (prefs_file::WriteAtomically(file, bytes, error)) return true;
  Debug::LogError("Cannot write " + file.string() + ": " + error);
  return false;
}

bool ReplaceDataFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  return ReplaceDataFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
