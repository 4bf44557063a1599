// The envelope building of the backend client's request routine: a real controller, in a running engine,
// answered by a transport that gives every request the fuzzed status and body. The first byte picks the
// outcome (status or connection failure), the second the operation (one per way an answer is read), the rest
// is the body. Each operation calls back exactly once, or twice when it fell back to the fixed backend host.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "appstate/ValuesPasser.h"
#include "backend/ServerConnectionController.h"
#include "engine/http/Http.h"
#include "engine/http/HttpTransport.h"
#include "engine/object/GameObject.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"

namespace {

// Every request gets `answer` at the next frame's network point.
class AnswerEverything : public engine::HttpTransport {
 public:
  engine::HttpResult answer;
  int started = 0;

  engine::TransferId Start(engine::HttpRequest, Completion done) override {
    ++started;
    pending_.push_back({next_, std::move(done)});
    return next_++;
  }
  void Cancel(engine::TransferId id) override {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if (it->first == id) {
        pending_.erase(it);
        return;
      }
  }
  void Poll() override {
    std::deque<std::pair<engine::TransferId, Completion>> due;
    due.swap(pending_);
    for (auto& [id, done] : due) done(answer);
  }
  size_t inFlight() const override { return pending_.size(); }

 private:
  std::deque<std::pair<engine::TransferId, Completion>> pending_;
  engine::TransferId next_ = 1;
};

struct Fixture {
  AnswerEverything* net = nullptr;
  velmora::ServerConnectionController* controller = nullptr;
};

Fixture& Setup() {
  static Fixture f = [] {
    Fixture made;
    fuzz::FuzzEngine();
    auto system = std::make_shared<platform::RecordingSystem>();
    system->deviceId = "dev42";
    system->packageId = "com.storybook.fuzz";
    platform::Services::SetSystem(system);
    auto transport = std::make_unique<AnswerEverything>();
    made.net = transport.get();
    engine::Http::Install(std::move(transport));
    engine::GameObject::Create("ValuesPasser")->AddComponent<velmora::ValuesPasser>([](velmora::ValuesPasser& v) {
      v.appID = "app7";
    });
    velmora::ServerConnectionController::menu->hubHost = [] { return std::string("http://hub.test"); };
    made.controller = engine::GameObject::Create("Server")->AddComponent<velmora::ServerConnectionController>(
        [](velmora::ServerConnectionController& c) {
          c.fixedBackendHost = "https://fixed.test";
          c.legacyHost = "http://legacy.test";
          c.adsHost = "https://ads.test";
          c.baseAddress = "https://mobile.test";
          c.appUserRoute = "http://legacy.test/app/user";
          c.finishActivityRoute = "https://fixed.test/api/app/activities";
          c.getBaseDataRoute = "/base";
          c.getTessalyOpponionRoute = "/opinion/get";
        });
    fuzz::StepFrames(1);  // runs Start
    return made;
  }();
  return f;
}

engine::HttpResult Outcome(uint8_t pick, std::string body) {
  using engine::HttpResult;
  using engine::HttpResultKind;
  static constexpr int kStatuses[] = {200, 201, 204, 302, 400, 401, 404, 500, 502, 503};
  switch (pick % 13) {
    case 10: return HttpResult::ConnectionFailure("Empty reply from server: Received no data in response");
    case 11: return HttpResult::ConnectionFailure("Operation timed out after 30000 milliseconds");
    case 12: return HttpResult::Failure(HttpResultKind::HttpError, 500, "HTTP error 500", std::move(body));
    default: {
      const int status = kStatuses[pick % 13];
      return HttpResult::Failure(status < 400 ? HttpResultKind::Success : HttpResultKind::HttpError, status,
                                 status < 400 ? std::string() : "HTTP error " + std::to_string(status),
                                 std::move(body));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size < 2) return 0;
  Fixture& f = Setup();
  f.net->answer = Outcome(data[0], std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  f.net->started = 0;

  auto calls = std::make_shared<int>(0);
  auto callback = [calls](const velmora::ServerResponse& r) {
    ++*calls;
    if (r.Success && r.DataJson == nullptr && r.Message.size() > size_t{64} << 20) std::abort();
  };
  velmora::ServerConnectionController& c = *f.controller;
  switch (data[1] % 9) {
    case 0: c.GetAppUser(callback); break;                                   // whole document, fallback
    case 1: c.setUserGender("app7", "user1", 2, callback); break;            // success word, fallback
    case 2: c.GetBaseData("unique1", callback); break;                       // message or data
    case 3: c.GetTessalyOpponion("0912", "item1", callback); break;          // message and data
    case 4: c.SendPreviousFinishedActivities("app7", "user1", boost::json::array{1, 2}, callback); break;  // flag
    case 5: c.GetPing("http://ping.test/", callback); break;                 // raw text, ping failure
    case 6: c.SetAnimationClick(5, callback); break;                         // nothing read
    case 7: c.GetAdsJson_v2(callback); break;                                // no-data answer
    case 8: c.GetJsonData("app7", callback); break;                          // the game data
  }
  fuzz::StepUntil([&] { return *calls > 0 && f.net->inFlight() == 0; }, 10);
  fuzz::StepFrames(2);  // a second callback would come in these frames
  const int expected = f.net->started;  // one callback per request: a fallback makes a second request
  if (*calls != expected || expected < 1 || expected > 2) std::abort();
  return 0;
}
