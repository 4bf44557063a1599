#pragma once
// The one bounded whole-file read: never more than the bound in memory, whatever the file claims or does
// while it is read. Callers turn the failure into their own message.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileReadFailure {
  None,
  Missing,     // no file at the path
  Folder,      // a folder
  NotRegular,  // (regular files only) a pipe, device or socket
  CannotOpen,  // it is there but cannot be opened (permissions, a path part that is no folder, ...)
  TooLarge,    // more than the bound, on disk or as it was read
  ReadFailed,  // opened, then reading it failed
};

struct FileReadResult {
  std::optional<std::string> bytes;  // absent on failure
  FileReadFailure failure = FileReadFailure::None;
  int error = 0;  // errno behind Missing, CannotOpen and ReadFailed
};

enum class FileKinds {
  RegularOnly,  // anything else is refused without waiting for it
  PipesToo,     // also a pipe or device read to its end (a folder is still refused)
};

FileReadResult ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes,
                               FileKinds kinds = FileKinds::RegularOnly);

}  // namespace engine
