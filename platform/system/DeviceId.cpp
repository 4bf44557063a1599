/*
 * Produces a device id that stays the same from run to run without handing out the raw id it comes
 * from. The first machine id file with a usable value wins; failing that, a random id kept in the
 * data folder serves instead. Either one goes through the same hash, so callers see one format: 32
 * lowercase hex digits. Any change to the trimming, the namespace or the order of the files can
 * change the ids that existing devices report.
 */
#include "platform/system/DeviceId.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <boost/uuid/name_generator_sha1.hpp>
#include <boost/uuid/uuid.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

// Ours alone; changing it changes every device id the app has ever reported.
constexpr boost::uuids::uuid kDeviceIdNamespace = {{0x20, 0xbf, 0x4c, 0x01, 0x22, 0x62, 0x4f, 0x94, 0x9e, 0xf8,
                                                    0x43, 0xe2, 0x1a, 0x3f, 0xe4, 0xe8}};

std::string Trim(std::string s) {
  const char* space = " \t\r\n";
  const size_t first = s.find_first_not_of(space);
  // Text of nothing but white space becomes empty, which ReadId then treats as no id.
  if (first == std::string::npos) return {};
  const size_t last = s.find_last_not_of(space);
  return s.substr(first, last - first + 1);
}

// An id file is short; anything longer is not one (and is never read whole).
constexpr std::size_t kMaxIdFileBytes = 4096;

std::optional<std::string> ReadId(const std::filesystem::path& file) {
  engine::FileReadResult read = engine::ReadBoundedFile(file, kMaxIdFileBytes);
  if (!read.bytes) return std::nullopt;
  std::string id = Trim(std::move(*read.bytes));
  // systemd writes this placeholder before the first boot has finished setting the id.
  if (id.empty() || id == "uninitialized") return std::nullopt;
  return id;
}

std::string RandomId() {
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // Eight hex digits and the closing zero. The padding to eight keeps the id at 32 characters
    // even when a draw is small.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    id += part;
  }
  return id;
}

// Written whole or not at all, readable by this user only.
bool StoreId(const std::filesystem::path& file, const std::string& id) {
  // Placed beside the target so the rename stays within one filesystem and replaces the file in a
  // single step.
  const std::filesystem::path temp = file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Debug::LogError("Cannot write " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  const std::string text = id + "\n";
  // The mode given to open applies only to a newly created file, so fchmod also covers a leftover
  // temporary one. A short write counts as failure, and fsync comes before the rename so that a
  // crash does not leave the final name on unwritten data.
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
  // Saved here because close may overwrite it.
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), file.c_str()) == 0) return true;
  engine::Debug::LogError("Cannot write " + file.string() + ": " + std::strerror(ok ? errno : savedErrno));
  ::unlink(temp.c_str());
  return false;
}

std::string FallbackRawId(const std::filesystem::path& dataFolder) {
  // Nothing is remembered in this case, so each call yields a different id.
  if (dataFolder.empty()) {
    engine::Debug::LogWarning("No machine id and no data folder; the device id lasts for this run only");
    return RandomId();
  }
  const std::filesystem::path file = dataFolder / "device-id";
  if (auto kept = ReadId(file)) return *kept;
  std::error_code ec;
  if (std::filesystem::exists(file, ec))
    engine::Debug::LogWarning("The kept device id in " + file.string() + " is unreadable; making a new one");
  std::string id = RandomId();
  // If storing fails the id is still returned, but the next call will make another.
  if (StoreId(file, id)) engine::Debug::Log("No machine id found; keeping a device id in " + file.string());
  return id;
}

}  // namespace

std::string HashDeviceId(std::string_view rawId) {
  // A name-based UUID: the same namespace and raw bytes give the same result on every run.
  const boost::uuids::name_generator_sha1 generate(kDeviceIdNamespace);
  const boost::uuids::uuid u = generate(rawId.data(), rawId.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (const uint8_t byte : u) {
    // High half first, so byte 0x4f becomes "4f"; the 16 bytes are written without the usual
    // dashes.
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0f];
  }
  return out;
}

std::string DeviceIdForThisMachine(const std::vector<std::filesystem::path>& machineIdFiles,
                                   const std::filesystem::path& dataFolder) {
  // Files are tried in the given order, and one that is absent, too long, blank or still a
  // placeholder passes the turn to the next.
  for (const auto& file : machineIdFiles)
    if (auto id = ReadId(file)) return HashDeviceId(*id);
  return HashDeviceId(FallbackRawId(dataFolder));
}

}  // namespace platform
