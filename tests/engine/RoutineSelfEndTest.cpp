// Routines whose own code, run by the scheduler, ends them: an Until condition or the code after a wait
// deactivates or destroys the owner, stops every routine of the owner, or stops another waiting routine.
// Under the address sanitizer these catch any use of a wait node or condition whose frame was freed.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "tests/support/Counting.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

enum class WaitOn { Until, NextFrame, Seconds, RealSeconds, EndOfFrame, Http };
enum class Act { DeactivateOwner, DestroyOwner, StopAllRoutines, StopOther };

const char* Name(WaitOn w) {
  switch (w) {
    case WaitOn::Until: return "Until";
    case WaitOn::NextFrame: return "NextFrame";
    case WaitOn::Seconds: return "Seconds";
    case WaitOn::RealSeconds: return "RealSeconds";
    case WaitOn::EndOfFrame: return "EndOfFrame";
    case WaitOn::Http: return "Http";
  }
  return "?";
}
const char* Name(Act a) {
  switch (a) {
    case Act::DeactivateOwner: return "DeactivateOwner";
    case Act::DestroyOwner: return "DestroyOwner";
    case Act::StopAllRoutines: return "StopAllRoutines";
    case Act::StopOther: return "StopOther";
  }
  return "?";
}

const std::string kUrl = "http://h/answer";

// Counts live routine frames, so a test can prove every frame was destroyed.
struct Frame : testing_support::LiveCount<Frame> {};

// Kept outside the components: the victim's component may be freed during the test.
struct Tally {
  bool armed = false;        // Until conditions act only once the test arms them
  int childAfterWait = 0;    // code after the acting wait, and after the next one
  int parentAfterChild = 0;  // the parent's code after the child ended
  int before = 0;            // bystanders, waiting in the same list ahead of and behind the victim
  int after = 0;
};

class Bystander : public Component {
 public:
  Routine Wait(WaitOn w, Tally* t, int* count) {
    Frame f;
    switch (w) {
      case WaitOn::Until: co_await Until([t] { return t->armed; }); break;
      case WaitOn::NextFrame: co_await NextFrame{}; break;
      case WaitOn::Seconds: co_await Seconds{0.01f}; break;
      case WaitOn::RealSeconds: co_await RealSeconds{0.01f}; break;
      case WaitOn::EndOfFrame: co_await EndOfFrame{}; break;
      case WaitOn::Http: co_await Http::Get(kUrl); break;
    }
    ++*count;
  }
};

class Victim : public Component {
 public:
  Tally* tally = nullptr;
  Act act = Act::StopAllRoutines;
  Bystander* other = nullptr;
  RoutineHandle otherRoutine;

  void Perform() {
    switch (act) {
      case Act::DeactivateOwner: gameObject()->SetActive(false); break;
      case Act::DestroyOwner: DestroyImmediate(gameObject()); break;
      case Act::StopAllRoutines: StopAllRoutines(); break;
      case Act::StopOther: other->StopRoutine(otherRoutine); break;
    }
  }

  Routine Acting(WaitOn w, Tally* t) {
    Frame f;
    switch (w) {
      case WaitOn::Until: {
        // The closure lives in this frame; it reads its own captures after acting. (A local awaiter: g++ 12
        // destroys a temporary with a non-trivial destructor in a co_await operand twice.)
        Until wait([this, t, label = std::string(64, 'u')] {
          if (!t->armed) return false;
          Perform();
          return t->armed && label.size() == 64;
        });
        co_await wait;
        break;
      }
      case WaitOn::NextFrame: co_await NextFrame{}; Perform(); break;
      case WaitOn::Seconds: co_await Seconds{0.01f}; Perform(); break;
      case WaitOn::RealSeconds: co_await RealSeconds{0.01f}; Perform(); break;
      case WaitOn::EndOfFrame: co_await EndOfFrame{}; Perform(); break;
      case WaitOn::Http: co_await Http::Get(kUrl); Perform(); break;
    }
    ++t->childAfterWait;
    co_await NextFrame{};
    ++t->childAfterWait;
  }

  Routine Parent(WaitOn w, Tally* t) {
    Frame f;
    co_await Acting(w, t);
    ++t->parentAfterChild;
  }
};

using Param = std::tuple<WaitOn, bool /*in a child routine*/, Act>;

class RoutineEndedFromItsOwnCallback : public EngineTest, public ::testing::WithParamInterface<Param> {
 protected:
  void SetUp() override {
    Frame::live = 0;
    auto net = std::make_unique<ScriptedTransport>();
    net->Answer(kUrl, ScriptedAnswer::Ok("x"));  // every request completes in the next frame, in start order
    Http::Install(std::move(net));
  }
};

TEST_P(RoutineEndedFromItsOwnCallback, EndsWithoutFurtherResumptionAndOthersRunOnce) {
  const auto [wait, inChild, act] = GetParam();
  Tally t;
  auto* bystander = GameObject::Create("bystander")->AddComponent<Bystander>();
  auto* victim = GameObject::Create("victim")->AddComponent<Victim>();
  victim->tally = &t;
  victim->act = act;
  victim->other = bystander;

  bystander->StartRoutine(bystander->Wait(wait, &t, &t.before));
  victim->StartRoutine(inChild ? victim->Parent(wait, &t) : victim->Acting(wait, &t));
  victim->otherRoutine = bystander->StartRoutine(bystander->Wait(wait, &t, &t.after));
  t.armed = true;

  StepFrames(4);

  const bool endsItself = act != Act::StopOther;
  // A routine ended by code of its own runs on to its next wait; one ended inside its Until condition never
  // gets past that wait.
  const int expectedAfterWait = endsItself ? (wait == WaitOn::Until ? 0 : 1) : 2;
  EXPECT_EQ(t.childAfterWait, expectedAfterWait);
  EXPECT_EQ(t.parentAfterChild, inChild && !endsItself ? 1 : 0);
  EXPECT_EQ(t.before, 1);
  EXPECT_EQ(t.after, act == Act::StopOther ? 0 : 1);
  EXPECT_EQ(Frame::live, 0);  // every frame destroyed: the victim's, its child's and the bystanders'

  StepFrames(3);  // nothing ended may resume later
  EXPECT_EQ(t.childAfterWait, expectedAfterWait);
  EXPECT_EQ(t.before, 1);
  EXPECT_EQ(t.after, act == Act::StopOther ? 0 : 1);
}

std::string CaseName(const ::testing::TestParamInfo<Param>& info) {
  const auto [wait, inChild, act] = info.param;
  return std::string(Name(wait)) + (inChild ? "InChild" : "") + "_" + Name(act);
}

INSTANTIATE_TEST_SUITE_P(AllWaits, RoutineEndedFromItsOwnCallback,
                         ::testing::Combine(::testing::Values(WaitOn::Until, WaitOn::NextFrame, WaitOn::Seconds,
                                                              WaitOn::RealSeconds, WaitOn::EndOfFrame, WaitOn::Http),
                                            ::testing::Bool(),
                                            ::testing::Values(Act::DeactivateOwner, Act::DestroyOwner,
                                                              Act::StopAllRoutines, Act::StopOther)),
                         CaseName);

// An Until condition that throws after ending its own routine: the routine is gone once, with a log line.
class RoutineCondition : public EngineTest {};

TEST_F(RoutineCondition, ThatEndsItsRoutineAndThrowsFreesItOnceWithALogLine) {
  class Thrower : public Component {
   public:
    bool armed = false;
    Routine Wait() {
      Frame f;
      co_await Until([this] {
        if (!armed) return false;
        StopAllRoutines();
        throw std::runtime_error("after stopping");
      });
    }
  };
  Frame::live = 0;
  LogCapture log;
  auto* c = GameObject::Create("thrower")->AddComponent<Thrower>();
  c->StartRoutine(c->Wait());
  c->armed = true;
  StepFrames(2);
  EXPECT_EQ(Frame::live, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "after stopping"));
}

}  // namespace
