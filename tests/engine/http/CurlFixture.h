#pragma once
// An engine with the real transport installed and a loopback server, for the transport's tests.
#include <memory>

#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/object/GameObject.h"
#include "tests/engine/http/HttpTestSupport.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/support/EngineTest.h"

namespace http_test {

class CurlHttp : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    FrameGuard::live = 0;
    Client::resumes = 0;
    auto t = std::make_unique<engine::CurlTransport>();
    transport = t.get();
    engine::Http::Install(std::move(t));
  }
  // Closes curl's keep-alive connections first, so the server's workers are not left waiting on them.
  void TearDown() override { engine::Http::Uninstall(); }

  Client* NewClient() { return engine::GameObject::Create("client")->AddComponent<Client>(); }

  // Runs one request to the end and returns its result.
  engine::HttpResult Get(const std::string& url, engine::HttpOptions options = {}) {
    Client* c = NewClient();
    c->StartRoutine(c->Get(url, std::move(options)));
    EXPECT_TRUE(StepUntilRealTime([&] { return !c->results.empty(); })) << url;
    return c->results.empty() ? engine::HttpResult{} : c->results[0];
  }
  engine::HttpResult Post(const std::string& url, std::vector<engine::FormField> fields,
                          engine::HttpOptions options = {}) {
    Client* c = NewClient();
    c->StartRoutine(c->Post(url, std::move(fields), std::move(options)));
    EXPECT_TRUE(StepUntilRealTime([&] { return !c->results.empty(); })) << url;
    return c->results.empty() ? engine::HttpResult{} : c->results[0];
  }

  testing_support::LoopbackServer server;
  engine::CurlTransport* transport = nullptr;
};

}  // namespace http_test
