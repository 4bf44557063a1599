/*
 * Checks a transport whose Poll holds the frame until running transfers finish, using real
 * requests to a loopback server. Callbacks run inside Poll in the order the transfers were
 * started, and may cancel one another. The time given to the constructor limits the hold; a slower
 * transfer keeps running and is delivered by a later Poll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/LockstepTransport.h"
#include "engine/http/CurlTransport.h"
#include "tests/engine/http/LoopbackServer.h"

using namespace storybook;
using namespace std::chrono_literals;

namespace {

engine::HttpRequest Get(std::string url) {
  engine::HttpRequest r;
  r.url = std::move(url);
  r.timeoutSeconds = 10;
  return r;
}

TEST(LockstepTransport, AFrameDeliversEveryFinishedTransferInStartOrder) {
  testing_support::LoopbackServer server;
  LockstepTransport net(std::make_unique<engine::CurlTransport>(), 10s);
  std::vector<std::string> order;
  // The slow one is sent first: on the bare network the fast one would win.
  net.Start(Get(server.Url("/delay/300")), [&](engine::HttpResult r) { order.push_back("slow " + r.body); });
  net.Start(Get(server.Url("/ok")), [&](engine::HttpResult r) { order.push_back("fast " + r.body); });
  EXPECT_TRUE(order.empty()) << "completions never run inside Start";
  net.Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"slow late", "fast hello"}));
  EXPECT_EQ(net.inFlight(), 0u);
}

TEST(LockstepTransport, ATransferCancelledByAnEarlierCompletionOfTheSameFrameNeverCompletes) {
  testing_support::LoopbackServer server;
  LockstepTransport net(std::make_unique<engine::CurlTransport>(), 10s);
  int secondRuns = 0;
  engine::TransferId second = 0;
  // Captured by reference because the second id is not known yet. It is set before Poll runs this
  // callback.
  net.Start(Get(server.Url("/ok")), [&](engine::HttpResult) { net.Cancel(second); });
  second = net.Start(Get(server.Url("/ok")), [&](engine::HttpResult) { ++secondRuns; });
  net.Poll();
  net.Poll();
  EXPECT_EQ(secondRuns, 0);
}

TEST(LockstepTransport, ASlowTransferStopsHoldingFramesAfterTheWaitLimit) {
  testing_support::LoopbackServer server;
  LockstepTransport net(std::make_unique<engine::CurlTransport>(), 50ms);
  bool done = false;
  net.Start(Get(server.Url("/delay/1500")), [&](engine::HttpResult) { done = true; });
  const auto start = std::chrono::steady_clock::now();
  net.Poll();
  net.Poll();  // no second wait for the same transfer
  // The hold is 50 ms and the reply takes 1500 ms, so a bound of 1000 ms leaves room for a slow
  // machine yet fails if Poll waits for the reply.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  EXPECT_FALSE(done);
  EXPECT_EQ(net.inFlight(), 1u);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The deadline turns a lost transfer into a failure instead of an endless loop.
  while (!done && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    net.Poll();
  }
  EXPECT_TRUE(done) << "it still arrives when it arrives";
}

}  // namespace
