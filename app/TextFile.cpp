/*
 * Reads a whole file into a string through the engine's bounded read, and turns each kind of
 * failure into a message that begins with the file's path.
 */
#include "app/TextFile.h"

#include <cstring>

#include "engine/core/FileRead.h"

namespace storybook {

Result<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // Pipes too: the player may be handed one, as a shell's process substitution does.
  engine::FileReadResult r = engine::ReadBoundedFile(file, maxBytes, engine::FileKinds::PipesToo);
  const std::string name = file.string();
  switch (r.failure) {
    // The bytes are dereferenced only in this case, then moved out rather than copied.
    case engine::FileReadFailure::None: return std::move(*r.bytes);
    case engine::FileReadFailure::Folder:
    case engine::FileReadFailure::NotRegular: return Result<std::string>::Failure(name + ": is a folder, not a file");
    case engine::FileReadFailure::Missing:
    case engine::FileReadFailure::CannotOpen: return Result<std::string>::Failure(name + ": " + std::strerror(r.error));
    case engine::FileReadFailure::TooLarge:
      return Result<std::string>::Failure(name + ": larger than the limit of " + std::to_string(maxBytes) + " bytes");
    case engine::FileReadFailure::ReadFailed: return Result<std::string>::Failure(name + ": read error");
  }
  // The switch has no default, so compilers can warn about an unhandled enumerator; this return
  // covers a value that matches no case.
  return Result<std::string>::Failure(name + ": read error");
}

}  // namespace storybook
