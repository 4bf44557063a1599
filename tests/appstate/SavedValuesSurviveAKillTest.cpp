// Values the hub stores are on disk when the frame that wrote them ends: a process killed right after that
// frame (no shutdown, no destructor) loses none of them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <boost/json/array.hpp>

#include "appstate/ValuesPasser.h"
#include "engine/json/Json.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/EngineTest.h"

namespace {

using velmora::ValuesPasser;
using testing_support::EngineHarness;
using testing_support::TempFolder;

// Writes in its first Update, as app code does inside a frame.
class Writer : public engine::Component {
 protected:
  void Update() override {
    if (done_) return;
    done_ = true;
    engine::Prefs::SetInt("GameLaunchCount", 7);
    ValuesPasser::SetJWTToken("header.payload.signature");
    ValuesPasser::SetUnsentActivityResults(12, 3, 2, 1, 5);
    ValuesPasser::StoreFirstOpenDateIfMissing();
  }

 private:
  bool done_ = false;
};

// In a child process: start an engine, let one frame write, then die by SIGKILL. Never returns.
[[noreturn]] void WriteOneFrameThenDie(const std::filesystem::path& folder) {
  try {
    auto* h = new EngineHarness(folder, {});  // never destroyed: no orderly shutdown
    ValuesPasser::utcClock = [] { return std::chrono::sys_days{std::chrono::year{2024} / 3 / 19}; };
    engine::GameObject::Create("writer")->AddComponent<Writer>();
    h->Step();
    std::raise(SIGKILL);
  } catch (...) {
  }
  std::_Exit(3);
}

TEST(SavedValues, SurviveASigkillRightAfterTheFrameThatWroteThem) {
  TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) WriteOneFrameThenDie(folder.path());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not die by a signal; status " << status;
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  EngineHarness h(folder.path(), {});
  ValuesPasser::utcClock = [] { return std::chrono::sys_days{std::chrono::year{2025} / 1 / 1}; };
  EXPECT_EQ(engine::Prefs::GetInt("GameLaunchCount"), 7);
  EXPECT_EQ(ValuesPasser::GetJWTToken(), "header.payload.signature");
  EXPECT_EQ(ValuesPasser::GetFirstOpenDate(), "20240319");  // not re-dated to this run's day
  const auto queue = ValuesPasser::GetUnsentActivityResultsJArr();
  ASSERT_TRUE(queue);
  EXPECT_EQ(engine::json::Serialize(*queue), R"([{"game_id":12,"star":3,"lvl":2,"Grade":1,"Category":5}])");
}

}  // namespace
