#pragma once
// The file operations under the persistent store: a bounded read that tells a missing file and a read error
// apart, an atomic replace, and keeping a damaged file aside without ever replacing an earlier copy.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::prefs_file {

// No store this app writes comes near it; a larger file is not ours to trust.
inline constexpr std::size_t kMaxBytes = 16u << 20;
// "<file>.damaged", then "<file>.damaged.1" ... up to this number.
inline constexpr int kMaxDamagedCopies = 1000;

enum class ReadStatus { Read, Missing, TooLarge, Failed };
struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::string text;   // for Read
  std::string error;  // for Failed: why the file could not be read
};
// Reads at most kMaxBytes. Failed covers everything that says nothing about the content: no permission, an
// I/O error, a folder or other non-file where the file should be.
ReadResult Read(const std::filesystem::path& file);

// The temporary the atomic replace writes first ("<file>.tmp").
std::filesystem::path TemporaryOf(const std::filesystem::path& file);

// Replaces `file` with `text`: a fresh temporary (created exclusively, never through a link, mode 0600),
// written, flushed to disk and closed with every result checked, renamed over the file, and the folder flushed.
// A temporary left by an interrupted earlier write is removed first; writers of one file in this process take
// turns, so that is never another thread's write in progress. False, with `error` set, when any step
// failed; the file is then as it was, except when only the last flush of the folder failed (the new text is in
// place but may not survive a power cut, so it counts as a failure and the caller writes again).
bool WriteAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

// Renames `file` to the first of "<file>.damaged", "<file>.damaged.1", ... that does not exist, never
// replacing one. The name it now has, or an empty path (with `error` set) when it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::prefs_file
