/*
 * Checks the parts of DesktopSystem that start no program: quitting, clipboard, identity settings
 * and reachability. Reachability is tested in layers: first the override, then the rule that turns
 * a list of interface addresses into an answer, and last the real list from this machine. The rule
 * takes its addresses as an argument, so its cases are made up here and do not depend on the
 * network.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/system/DesktopSystem.h"
#include "platform/system/NetworkReachability.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::DesktopSystem;
using platform::DesktopSystemOptions;
using platform::InterfaceAddress;
using platform::InterfaceFamily;
using platform::NetworkReachability;

class DesktopSystemTest : public testing_support::EngineTest {};

TEST_F(DesktopSystemTest, QuitAsksTheRunningEngineToEnd) {
  DesktopSystem system;
  EXPECT_FALSE(harness().engine().quitRequested());
  system.Quit();
  EXPECT_TRUE(harness().engine().quitRequested());
}

// Uses no fixture, so no engine is started; the request must then end in a warning instead of
// reaching for an engine.
TEST(DesktopSystemNoEngine, QuitWithoutAnEngineIsLogged) {
  engine::LogCapture log;
  DesktopSystem system;
  system.Quit();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no engine running"));
}

TEST_F(DesktopSystemTest, ClipboardKeepsTheLastTextExactly) {
  DesktopSystem system;
  EXPECT_EQ(system.GetClipboardText(), "");
  system.SetClipboardText("first");
  // Multi-byte text, a newline and a tab show that nothing is trimmed or converted.
  const std::string persian = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 world\n\ttabs";
  system.SetClipboardText(persian);
  EXPECT_EQ(system.GetClipboardText(), persian);
  // Empty text replaces the old text; it is not ignored.
  system.SetClipboardText("");
  EXPECT_EQ(system.GetClipboardText(), "");
}

TEST_F(DesktopSystemTest, IdentitySettingsHaveDefaultsAndCanBeOverridden) {
  DesktopSystem defaults;
  EXPECT_EQ(defaults.PackageId(), "com.storybook.desktop");
  EXPECT_EQ(defaults.VersionName(), "1.0.0");
  EXPECT_FALSE(defaults.IsWebPlayer());

  DesktopSystemOptions o;
  o.packageId = "com.storybook.other";
  o.versionName = "2.3.4";
  DesktopSystem custom(o);
  EXPECT_EQ(custom.PackageId(), "com.storybook.other");
  EXPECT_EQ(custom.VersionName(), "2.3.4");
}

TEST_F(DesktopSystemTest, ReachabilityOverrideWinsOverTheInterfaces) {
  DesktopSystemOptions o;
  o.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  DesktopSystem system(o);
  EXPECT_EQ(system.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  system.SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(system.InternetReachability(), NetworkReachability::NotReachable);
  // Clearing the override also removes the one given in the options, so the answer comes from the
  // interfaces again. The expected value is computed from the same list, so the test holds with or
  // without a network.
  system.SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(system.InternetReachability(), platform::ReachabilityOf(platform::ListInterfaceAddresses()));
}

TEST(NetworkReachability, OnlyAnUpRunningNonLoopbackIpAddressCounts) {
  // The three flags are up, running and loopback, in that order. Each address below, except eth4
  // and eth6, fails at least one condition of the rule: lo is loopback, linkOnly has no IP family,
  // down is not up, and noCarrier is up but not running.
  const InterfaceAddress lo{"lo", InterfaceFamily::IPv4, true, true, true};
  const InterfaceAddress eth4{"eth0", InterfaceFamily::IPv4, true, true, false};
  const InterfaceAddress eth6{"eth0", InterfaceFamily::IPv6, true, true, false};
  const InterfaceAddress linkOnly{"eth0", InterfaceFamily::Other, true, true, false};
  const InterfaceAddress down{"wlan0", InterfaceFamily::IPv4, false, false, false};
  const InterfaceAddress noCarrier{"wlan0", InterfaceFamily::IPv4, true, false, false};
  struct Case {
    std::vector<InterfaceAddress> addresses;
    NetworkReachability expected;
  };
  // One good address is enough wherever it stands in the list. {linkOnly, eth6} counts through its
  // IPv6 entry alone, while {down, noCarrier} has two entries and still gives NotReachable.
  const std::vector<Case> cases = {
      {{}, NetworkReachability::NotReachable},
      {{lo}, NetworkReachability::NotReachable},
      {{lo, linkOnly}, NetworkReachability::NotReachable},
      {{down, noCarrier}, NetworkReachability::NotReachable},
      {{lo, eth4}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {{linkOnly, eth6}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {{down, lo, noCarrier, eth4}, NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(platform::ReachabilityOf(cases[i].addresses), cases[i].expected) << "case " << i;
}

TEST(NetworkReachability, ListsTheLoopbackInterfaceWithItsFlags) {
  // Guards against an empty pass: without it, a list that lacks the loopback address would run no
  // check at all.
  bool sawLoopback = false;
  for (const auto& a : platform::ListInterfaceAddresses())
    if (a.name == "lo" && a.family == InterfaceFamily::IPv4) {
      sawLoopback = true;
      EXPECT_TRUE(a.loopback);
      EXPECT_TRUE(a.up);
    }
  EXPECT_TRUE(sawLoopback);
}

}  // namespace
