// The device-id files as the system service reads them: a machine-id file and the kept device-id file in
// the data folder, either holding anything. The id is always 32 lowercase hex digits, and the same on the
// next start.
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "platform/system/DeviceId.h"

namespace {
bool Hex32(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  fuzz::ClearScratchFolder();
  const std::string_view text = fuzz::AsText(data, size);
  // The first half is the machine id, the rest the kept device-id file.
  const std::filesystem::path machine = fuzz::WriteScratchFile("machine-id", text.substr(0, size / 2));
  fuzz::WriteScratchFile("device-id", text.substr(size / 2));
  const std::filesystem::path folder = fuzz::ScratchFolder();
  const std::string first = platform::DeviceIdForThisMachine({machine}, folder);
  const std::string kept = platform::DeviceIdForThisMachine({}, folder);
  if (!Hex32(first) || !Hex32(kept)) std::abort();
  if (platform::DeviceIdForThisMachine({}, folder) != kept) std::abort();
  return 0;
}
