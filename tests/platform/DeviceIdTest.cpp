/*
 * Checks the device id that DesktopSystem hands out: 32 lowercase hex digits that stay the same
 * from call to call and do not contain the raw value they are hashed from. The service takes the
 * first usable machine-id file it is given. When none is usable, it keeps a random value in the
 * data folder and hashes that instead. The tests build these situations from small files in
 * temporary folders and ask a fresh service each time, so an id that repeats must come from the
 * files or the hash. Log captures show which way the service went.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "platform/system/DesktopSystem.h"
#include "platform/system/DeviceId.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::DesktopSystem;
using platform::DesktopSystemOptions;
using testing_support::EngineHarness;
using testing_support::TempFolder;
namespace fs = std::filesystem;

bool Is32LowerHex(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A file that cannot be opened gives an empty string, not an error, so callers can pass paths that
// may not exist.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is returned for reading.
fs::path WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
  return file;
}

// Each call builds its own service, so two equal results do not come from one object's memory. An
// empty data folder leaves the choice of folder to the service.
std::string IdWith(std::vector<fs::path> machineIdFiles, fs::path dataFolder = {}) {
  DesktopSystemOptions o;
  o.machineIdFiles = std::move(machineIdFiles);
  o.dataFolder = std::move(dataFolder);
  return DesktopSystem(o).DeviceUniqueIdentifier();
}

TEST(DeviceId, ThisMachineGivesTheSameHashedIdEveryCallAndRun) {
  TempFolder folder;
  engine::LogCapture log;
  std::string first;
  {
    EngineHarness run(folder.path(), {});
    DesktopSystem system;
    first = system.DeviceUniqueIdentifier();
    EXPECT_EQ(system.DeviceUniqueIdentifier(), first);
    EXPECT_EQ(DesktopSystem().DeviceUniqueIdentifier(), first);
  }
  EngineHarness second(folder.path(), {});
  EXPECT_EQ(DesktopSystem().DeviceUniqueIdentifier(), first);
  EXPECT_TRUE(Is32LowerHex(first)) << first;

  // Either file may be absent on the machine running the test, and is then skipped. The trailing
  // newline has to go first: an id never contains one, so a search with it left on could not fail.
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string raw = ReadAll(file);
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == ' ')) raw.pop_back();
    if (raw.empty()) continue;
    EXPECT_EQ(first.find(raw), std::string::npos);
    for (const auto& e : log.entries()) EXPECT_EQ(e.text.find(raw), std::string::npos) << e.text;
  }
}

TEST(DeviceId, IsTheNameBasedHashOfTheMachineIdUnderOurNamespace) {
  TempFolder folder;
  const std::string raw = "f00dfeedcafe4b1d8e0e0123456789ab";
  // Known answer from an independent RFC 4122 version-5 implementation; a change here changes every user's id.
  const std::string expected = "edf6d97f53055f54be6fed4b95831cda";
  // The hash function and the whole path through a file must agree on the same literal. The file
  // adds a newline, so this also shows that it is stripped before hashing.
  EXPECT_EQ(platform::HashDeviceId(raw), expected);
  EXPECT_EQ(IdWith({WriteFile(folder.path() / "machine-id", raw + "\n")}), expected);
}

TEST(DeviceId, DifferentMachineIdsGiveDifferentIdsAndTheFirstUsableFileWins) {
  TempFolder folder;
  const fs::path a = WriteFile(folder.path() / "a", "11111111111111111111111111111111\n");
  const fs::path b = WriteFile(folder.path() / "b", "22222222222222222222222222222222\n");
  const fs::path empty = WriteFile(folder.path() / "empty", "\n");
  const fs::path placeholder = WriteFile(folder.path() / "placeholder", "uninitialized\n");
  const fs::path missing = folder.path() / "missing";

  const std::string idA = IdWith({a});
  const std::string idB = IdWith({b});
  EXPECT_NE(idA, idB);
  EXPECT_TRUE(Is32LowerHex(idA) && Is32LowerHex(idB));
  // The raw id is nothing but ones, so a run of four would betray a piece of it copied into the
  // result.
  EXPECT_EQ(idA.find("1111"), std::string::npos);
  EXPECT_EQ(IdWith({a, b}), idA);
  // Three candidates are passed over in turn: a missing file, one with only a newline, and one
  // holding the word "uninitialized". Then b wins over a because it comes first.
  EXPECT_EQ(IdWith({missing, empty, placeholder, b, a}), idB);
  // Surrounding whitespace is not part of the id.
  EXPECT_EQ(IdWith({WriteFile(folder.path() / "spaced", "  22222222222222222222222222222222 \r\n")}), idB);
}

TEST(DeviceId, WithoutMachineIdARandomIdIsKeptPrivatelyInTheDataFolder) {
  TempFolder folder;
  TempFolder otherFolder;
  const fs::path missing = folder.path() / "missing";
  std::string first;
  {
    EngineHarness run(folder.path(), {});
    first = IdWith({missing});  // the running engine's data folder
  }
  const fs::path kept = folder.path() / "device-id";
  ASSERT_TRUE(fs::exists(kept));
  struct stat st {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  // The mask keeps only the permission bits. 0600 lets the owner read and write and shuts out
  // group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(folder.path() / "device-id.tmp"));

  std::string raw = ReadAll(kept);
  while (!raw.empty() && raw.back() == '\n') raw.pop_back();
  EXPECT_EQ(raw.size(), 32u);
  EXPECT_TRUE(Is32LowerHex(first));
  // The file holds the random value, not the id given out; the id is the hash of that value, just
  // as for a machine id.
  EXPECT_EQ(first.find(raw), std::string::npos);
  EXPECT_EQ(first, platform::HashDeviceId(raw));

  // A new engine over the same folder must find the kept value again, whether the folder comes
  // from the engine or is named in the options. A different folder makes and keeps a value of its
  // own.
  EngineHarness second(folder.path(), {});
  EXPECT_EQ(IdWith({missing}), first);
  EXPECT_EQ(IdWith({missing}, folder.path()), first);
  const std::string other = IdWith({missing}, otherFolder.path());
  EXPECT_NE(other, first);
  EXPECT_EQ(IdWith({missing}, otherFolder.path()), other);
}

TEST(DeviceId, DamagedKeptIdIsReplacedAndUnwritableFolderStillGivesAStableId) {
  TempFolder folder;
  // A file with only a newline exists but holds no id, which is the damaged case.
  WriteFile(folder.path() / "device-id", "\n");
  engine::LogCapture log;
  const std::string id = IdWith({folder.path() / "missing"}, folder.path());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unreadable"));
  EXPECT_EQ(IdWith({folder.path() / "missing"}, folder.path()), id);

  // A plain file in place of the folder makes writing fail even for root, whom permission bits
  // would not stop.
  const fs::path notAFolder = WriteFile(folder.path() / "plain-file", "x");
  DesktopSystemOptions o;
  o.machineIdFiles = {folder.path() / "missing"};
  o.dataFolder = notAFolder;
  DesktopSystem system(o);
  const std::string unkept = system.DeviceUniqueIdentifier();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot write"));
  EXPECT_TRUE(Is32LowerHex(unkept));
  // The same service object is asked again here, since nothing could be stored for a second one to
  // read back.
  EXPECT_EQ(system.DeviceUniqueIdentifier(), unkept);  // the same for the life of the service
}

TEST(DeviceId, AnIdFileTooLongToBeOneIsNotReadWhole) {
  TempFolder folder;
  // One mebibyte of 'a', which is a valid hex digit, so the length and not the characters rules it
  // out.
  const std::string huge(1 << 20, 'a');
  // As a machine id: passed over for the next file.
  const fs::path big = WriteFile(folder.path() / "big", huge);
  const fs::path b = WriteFile(folder.path() / "b", "22222222222222222222222222222222\n");
  EXPECT_EQ(IdWith({big, b}), IdWith({b}));
  // As the kept id: unreadable, so a new one is made and kept.
  WriteFile(folder.path() / "device-id", huge);
  engine::LogCapture log;
  const std::string id = IdWith({folder.path() / "missing"}, folder.path());
  EXPECT_NE(id, platform::HashDeviceId(huge));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unreadable"));
  // The oversized file has been replaced by a short one, so the next start does not meet it again.
  EXPECT_LT(fs::file_size(folder.path() / "device-id"), 100u);
}

}  // namespace
