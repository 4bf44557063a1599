// Picture and sound downloads over the real transport: decoded after the transfer, off the main thread.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/http/DownloadDecode.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"
#include "tests/engine/http/CurlFixture.h"

using namespace engine;
using http_test::Client;
using http_test::CurlHttp;
using http_test::Options;

namespace {

// Guards g_decodeThreads: the decode observer appends to it from other threads while the tests
// poll and read it.
std::mutex g_mutex;
std::vector<std::thread::id> g_decodeThreads;

// Handed to the decoder as its observer in SetUp. It adds one id per observed decode, so the list
// gives both how many decodes ran and on which threads.
void RecordDecodeThread() {
  std::lock_guard lock(g_mutex);
  g_decodeThreads.push_back(std::this_thread::get_id());
}

class CurlDownloads : public CurlHttp {
 protected:
  void SetUp() override {
    g_decodeThreads.clear();
    // The observer is in place before the transport exists and is removed only after the transport
    // is uninstalled, so no transfer of a test runs without it.
    detail::SetDecodeObserver(&RecordDecodeThread);
    CurlHttp::SetUp();
  }
  void TearDown() override {
    CurlHttp::TearDown();
    detail::SetDecodeObserver(nullptr);
  }
};

TEST_F(CurlDownloads, PicturesAndSoundsArriveDecodedAndWereDecodedOffTheMainThread) {
  Texture icon(64, 48);
  // The far corner of the 64 x 48 picture: it comes back right only if the full size and the last
  // row survive encoding, transfer and decoding.
  icon.SetPixel(63, 47, {1, 2, 3, 255});
  const auto png = icon.EncodeToPNG();
  server.SetContent("icon.png", std::string(png.begin(), png.end()), "image/png");
  // A binary PGM header of 17 bytes announcing 2492 x 7681 pixels, about 19 million, followed by
  // 13 filler bytes. The image/png content type does not give it away, so the refusal has to come
  // from looking at the bytes.
  std::string forged = "P5\n2492 7681\n255\n";  // 30 bytes the picture decoder alone would take
  forged.resize(30, '\x80');
  server.SetContent("forged.png", forged, "image/png");
  std::ifstream mp3(std::string(HTTP_TEST_FIXTURES) + "/tone_tagged.mp3", std::ios::binary);
  server.SetContent("tone.mp3", std::string(std::istreambuf_iterator<char>(mp3), {}), "audio/mpeg");

  LogCapture log;
  Client* c = NewClient();
  c->StartRoutine(c->Get(server.Url("/content/icon.png"), Options({}, 10, HttpDownload::Texture)));
  c->StartRoutine(c->Get(server.Url("/content/forged.png"), Options({}, 10, HttpDownload::Texture)));
  c->StartRoutine(c->Get(server.Url("/content/tone.mp3"), Options({}, 10, HttpDownload::AudioClip)));
  c->StartRoutine(c->Get(server.Url("/content/missing.png"), Options({}, 10, HttpDownload::Texture)));
  ASSERT_TRUE(StepUntilRealTime([&] { return c->results.size() == 4; }));

  int pictures = 0, refused = 0, sounds = 0, missing = 0;
  // The four transfers run side by side and may finish in any order, so each result is sorted by
  // what it carries and not by its position.
  for (const HttpResult& r : c->results) {
    if (r.texture) {
      ++pictures;
      EXPECT_EQ(r.kind, HttpResultKind::Success);
      EXPECT_EQ(r.texture->width(), 64);
      EXPECT_EQ(r.texture->GetPixel(63, 47), (Rgba32{1, 2, 3, 255}));
    } else if (r.audioClip) {
      ++sounds;
      EXPECT_NEAR(r.audioClip->length(), 0.5, 1e-3);
      // The clip takes its name from the last part of the address, /content/tone.mp3.
      EXPECT_EQ(r.audioClip->name(), "tone.mp3");
    } else if (r.kind == HttpResultKind::DataProcessingError) {
      ++refused;
      EXPECT_EQ(r.error, "Cannot decode the downloaded picture");
      EXPECT_EQ(r.status, 200);
      // A failed decode keeps the status and the raw body, so the caller can still see what the
      // server sent.
      EXPECT_EQ(r.body, forged);
    } else {
      ++missing;
      EXPECT_EQ(r.kind, HttpResultKind::HttpError);
    }
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not a PNG or JPEG image"));

  std::lock_guard lock(g_mutex);
  // Icon, forged picture and sound make three: the refused picture also reaches the observer.
  ASSERT_EQ(g_decodeThreads.size(), 3u);  // the 404 is not decoded
  for (const auto id : g_decodeThreads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_TRUE(StepUntilRealTime([&] { return transport->inFlight() == 0; }));
}

TEST_F(CurlDownloads, AnOwnerGoneWhileItsPictureIsDecodedNeverResumes) {
  Texture big(1024, 1024);
  const auto png = big.EncodeToPNG();
  server.SetContent("big.png", std::string(png.begin(), png.end()), "image/png");
  std::vector<Client*> clients;
  for (int i = 0; i < 4; ++i) {
    clients.push_back(NewClient());
    clients.back()->StartRoutine(
        clients.back()->Get(server.Url("/content/big.png"), Options({}, 10, HttpDownload::Texture)));
  }
  // The lock is taken anew on each poll and released between polls, so a decode thread can get in
  // to record itself.
  ASSERT_TRUE(StepUntilRealTime([&] {
    std::lock_guard lock(g_mutex);
    return !g_decodeThreads.empty();
  }));
  for (Client* c : clients) DestroyImmediate(c->gameObject());
  EXPECT_TRUE(StepUntilRealTime([&] { return transport->inFlight() == 0; }));
  // Extra frames give a late delivery the chance to show itself. The resume counter is static, so
  // it can still be read once the clients are destroyed.
  StepFrames(3);
  EXPECT_EQ(Client::resumes, 0);
}

}  // namespace
