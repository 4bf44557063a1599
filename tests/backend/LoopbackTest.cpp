// The fallback triggers over real HTTP with libcurl, against servers on 127.0.0.1.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "appstate/ValuesPasser.h"
#include "backend/ServerConnectionController.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/object/GameObject.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/support/EngineTest.h"

namespace {

using velmora::ServerConnectionController;
using velmora::ServerResponse;

// Answers 500 under /legacy/ and 200 with a success body elsewhere, recording the paths it served.
class BackendServer {
 public:
  BackendServer() {
    // The handler runs on httplib's own threads while the test thread reads the list, so mutex_
    // guards both sides.
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        paths_.push_back(req.path);
      }
      // With position 0, rfind is a prefix test: /legacy/api/app/user/create gets the 500,
      // /api/app/user/creater gets the success body.
      if (req.path.rfind("/legacy/", 0) == 0) {
        res.status = 500;
        res.set_content("broken", "text/plain");
      } else {
        res.set_content(R"({"result":"success"})", "application/json");
      }
    };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    // Binding comes before the thread starts, so the chosen port is already known; the wait below
    // then holds the constructor until the server runs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BackendServer() {
    // stop() ends the blocking listen call so that join() can return; a std::thread destroyed
    // while still joinable would terminate the program.
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

class BackendLoopback : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    platform::Services::SetSystem(std::make_shared<platform::RecordingSystem>());
    engine::Http::Install(std::make_unique<engine::CurlTransport>());
    engine::GameObject::Create("ValuesPasser")->AddComponent<velmora::ValuesPasser>([](velmora::ValuesPasser& v) {
      v.appID = "app7";
    });
    // One server under two host names: "localhost" plays the fixed backend host.
    const std::string port = std::to_string(server.port());
    controller = engine::GameObject::Create("Server")->AddComponent<ServerConnectionController>(
        [&](ServerConnectionController& c) {
          c.fixedBackendHost = "http://localhost:" + port;
          // The /legacy prefix on the host is what makes the server answer 500 to requests sent
          // there.
          c.legacyHost = "http://127.0.0.1:" + port + "/legacy";
        });
    Step();
  }
  void TearDown() override { engine::Http::Uninstall(); }

  // Real sockets answer in wall-clock time, so frames are stepped until the condition holds or
  // realSeconds pass. The condition is tested before the first step, and false means that time ran
  // out.
  bool StepUntil(const std::function<bool()>& pred, double realSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // As a member it is listening before SetUp asks for its port, and it outlives the transport that
  // TearDown removes.
  BackendServer server;
  ServerConnectionController* controller = nullptr;
  std::vector<ServerResponse> received;
  velmora::ResponseCallback Callback() {
    return [this](const ServerResponse& r) { received.push_back(r); };
  }
};

TEST_F(BackendLoopback, A500FromTheLegacyHostFallsBackToTheFixedHostOnce) {
  controller->CreateUser({}, Callback());
  ASSERT_TRUE(StepUntil([&] { return received.size() == 2; }));
  EXPECT_FALSE(received[0].Success);
  EXPECT_EQ(received[0].Message, "");
  EXPECT_TRUE(received[1].Success);
  // The whole list is compared, so order and number both count. The second path differs from the
  // first by more than the prefix: it ends in creater.
  EXPECT_EQ(server.paths(), (std::vector<std::string>{"/legacy/api/app/user/create", "/api/app/user/creater"}));
}

TEST_F(BackendLoopback, AServerThatClosesWithoutAnswerTriggersTheFallback) {
  testing_support::ClosingServer closing;
  // Just this route moves to the closing server. fixedBackendHost still names the working one, so
  // the single path recorded there is the fallback.
  controller->appUserRoute = closing.Url("/app/user");
  controller->GetAppUser(Callback());
  ASSERT_TRUE(StepUntil([&] { return received.size() == 2; }));
  EXPECT_TRUE(received[0].Success);
  EXPECT_EQ(received[0].Message, "error");
  EXPECT_TRUE(received[1].Success);
  ASSERT_TRUE(received[1].DataJson);
  EXPECT_EQ(server.paths().size(), 1u);
}

TEST_F(BackendLoopback, NothingListeningIsAPlainFailureWithoutFallback) {
  // The fixed host stays reachable, so an unwanted fallback would show up in server.paths().
  controller->legacyHost = "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort());
  controller->setUserGender("a", "u", 1, Callback());
  ASSERT_TRUE(StepUntil([&] { return !received.empty(); }));
  // The wait above ends at the first callback; these extra frames give a second one the chance to
  // appear.
  for (int i = 0; i < 20; ++i) Step();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_FALSE(received[0].Success);
  EXPECT_EQ(received[0].Message, "cannot_connect_to_destination_host");
  EXPECT_TRUE(server.paths().empty());
}

}  // namespace
