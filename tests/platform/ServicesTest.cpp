/*
 * Checks which system and toast objects Services gives out over its life. Desktop defaults are
 * made on first use and then stay the same objects, until a test installs a recorder in their
 * place. Installing null brings a desktop default back, and an engine restart drops both installed
 * and default services. The tests compare addresses to tell objects apart and use counts to see
 * that Services has let go of a recorder.
 */
#include <memory>

#include "platform/Services.h"
#include "platform/system/DesktopSystem.h"
#include "platform/system/RecordingSystem.h"
#include "platform/toast/DesktopToast.h"
#include "platform/toast/RecordingToast.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::Services;

class ServicesTest : public testing_support::EngineTest {};

TEST_F(ServicesTest, DesktopDefaultsAreMadeOnceOnFirstUse) {
  platform::SystemService& system = Services::system();
  platform::ToastService& toast = Services::toast();
  EXPECT_NE(dynamic_cast<platform::DesktopSystem*>(&system), nullptr);
  EXPECT_NE(dynamic_cast<platform::DesktopToast*>(&toast), nullptr);
  // The text is read back through a second lookup below, to show that state is kept along with the
  // address.
  system.SetClipboardText("kept");
  EXPECT_EQ(&Services::system(), &system);
  EXPECT_EQ(&Services::toast(), &toast);
  EXPECT_EQ(Services::system().GetClipboardText(), "kept");
}

TEST_F(ServicesTest, InstalledRecordersAreWhatTheAppReaches) {
  auto system = std::make_shared<platform::RecordingSystem>();
  auto toast = std::make_shared<platform::RecordingToast>();
  Services::SetSystem(system);
  Services::SetToast(toast);
  EXPECT_EQ(&Services::system(), system.get());
  EXPECT_EQ(&Services::toast(), toast.get());

  Services::system().OpenURL("https://example.test/");
  Services::system().Quit();
  Services::toast().Show("hi", platform::ToastDuration::Long);
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{"https://example.test/"});
  EXPECT_EQ(system->quitCount, 1);
  // The recorder only counts the request, so the running engine must not have been asked to end.
  EXPECT_FALSE(harness().engine().quitRequested());
  ASSERT_EQ(toast->shown.size(), 1u);
  EXPECT_EQ(toast->shown[0].text, "hi");

  Services::SetSystem(nullptr);
  EXPECT_NE(dynamic_cast<platform::DesktopSystem*>(&Services::system()), nullptr);
  // Only the test's own pointer is left, so Services gave up its share when it was reset.
  EXPECT_EQ(system.use_count(), 1);
}

TEST_F(ServicesTest, ANewEngineRunStartsWithFreshServices) {
  auto system = std::make_shared<platform::RecordingSystem>();
  auto toast = std::make_shared<platform::RecordingToast>();
  Services::SetSystem(system);
  Services::SetToast(toast);

  // The local pointers keep both recorders alive through the restart, so their use counts can
  // still be read.
  Restart({});
  EXPECT_EQ(system.use_count(), 1);
  EXPECT_EQ(toast.use_count(), 1);
  EXPECT_NE(dynamic_cast<platform::DesktopSystem*>(&Services::system()), nullptr);
  EXPECT_NE(dynamic_cast<platform::DesktopToast*>(&Services::toast()), nullptr);

  // A default made in one run is not carried into the next either.
  Services::system().SetClipboardText("from the second run");
  Restart({});
  EXPECT_EQ(Services::system().GetClipboardText(), "");
}

}  // namespace
