#pragma once
// The device id: a name-based hash of the machine id, so the raw id never leaves the machine.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 32 lowercase hex digits derived from `rawId` under the app's own namespace.
std::string HashDeviceId(std::string_view rawId);

// Hashes the first non-empty machine id among `machineIdFiles`; when there is none, a random id created once
// and kept in `dataFolder`/device-id (mode 0600). With no data folder the random id lasts for this call only.
std::string DeviceIdForThisMachine(const std::vector<std::filesystem::path>& machineIdFiles,
                                   const std::filesystem::path& dataFolder);

}  // namespace platform
