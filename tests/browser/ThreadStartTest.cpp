// Components that start threads, on a machine so loaded that a thread cannot be had: the failure is the
// component's, never std::terminate ("terminate called without an active exception": a started thread left
// joinable while the error unwinds). pthread_create is stood in for in this program only.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/http/CurlTransport.h"
#include "platform/devtools/DevToolsClient.h"
#include "tests/browser/BrowserFixture.h"

namespace {
// Thread starts still allowed before each one fails with EAGAIN; negative: no failures.
std::atomic<int> allowedStarts{-1};
}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  int left = allowedStarts.load();
  while (left >= 0) {
    if (left == 0) return EAGAIN;
    if (allowedStarts.compare_exchange_weak(left, left - 1)) break;
  }
  return real(thread, attr, start, arg);
}

namespace {

struct NoThreads {
  explicit NoThreads(int allowed) { allowedStarts = allowed; }
  ~NoThreads() { allowedStarts = -1; }
};

TEST(ThreadStart, AnHttpTransportWhoseSecondThreadCannotStartFailsCleanly) {
  NoThreads limit(1);
  EXPECT_THROW(engine::CurlTransport transport, std::system_error);
}

TEST(ThreadStart, ABrowserClientWithoutItsPipeThreadIsAFailedStartAndLeavesNoProcess) {
  testing_support::TempFolder folder;
  const std::filesystem::path script = folder.path() / "quiet-browser";
  std::ofstream(script) << "#!/bin/sh\nexec cat <&3 >/dev/null\n";
  chmod(script.c_str(), 0700);
  platform::devtools::LaunchOptions o;
  o.executable = script;
  std::filesystem::path runFolder;
  {
    std::unique_ptr<platform::devtools::DevToolsClient> client;
    {
      NoThreads limit(0);
      client = std::make_unique<platform::devtools::DevToolsClient>(o);
    }
    runFolder = client->runFolder();
    std::string why;
    client->OnClosed([&](const std::string& w) { why = w; });
    bool failed = false;
    client->Call("Any.method", {}, "", [&](const platform::devtools::Reply& r) { failed = !r.ok; });
    client->Pump();
    EXPECT_TRUE(client->closed());
    EXPECT_TRUE(failed);
    EXPECT_NE(why.find("did not start"), std::string::npos) << why;
    EXPECT_EQ(browser_test::ProcessesOf(runFolder.string(), client->pid()), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(runFolder));
}

}  // namespace
