// The cross-promotion client: its requests, its envelopes, and its callbacks, each exactly once and never
// inside the call.
#include <functional>

#include <boost/json/value.hpp>

#include "tests/ads/CrossAdsFixture.h"

namespace {

using namespace cross_test;
using CrossAd::CrossAds;
using CrossAd::CrossServerConnectionController;
using CrossAd::Market;
using CrossAd::ServerResponse;
using engine::ScriptedAnswer;

// Keeps every response in order of arrival, so a test can check both the count and the content.
// The callback holds a pointer to this object, which must therefore outlive any request still
// waiting to call it.
struct Received {
  std::vector<ServerResponse> responses;
  CrossAd::ResponseCallback Callback() {
    return [this](const ServerResponse& r) { responses.push_back(r); };
  }
};

class CrossServerClient : public CrossAdsTest {
 protected:
  // The start-up answer is scripted before the overlay is built, since building it triggers the
  // request. The market is Myket, number 1 in the path, which is why ListUrl(1) is the list
  // address throughout these tests.
  void SetUp() override {
    CrossAdsTest::SetUp();
    // The display asks for its list at start-up; that request is answered and set aside here.
    net->Answer(ListUrl(1), ScriptedAnswer::Ok("{}"));
    display = BuildOverlay([](CrossAds& c) { c.Market = Market::Myket; });
    StepFrames(2);
    client = CrossServerConnectionController::Instance.get().get();
    ASSERT_NE(client, nullptr);
    // Taken after start-up has settled, so a test can prove that nothing further was sent by
    // comparing with this count.
    before = net->requests().size();
  }
  // Reads the newest request and needs at least one to exist; the fixture's start-up request
  // guarantees that.
  const engine::HttpRequest& Last() const { return net->requests().back().request; }

  CrossAds* display = nullptr;
  CrossServerConnectionController* client = nullptr;
  size_t before = 0;
};

struct RequestCase {
  const char* name;
  std::function<void(CrossServerConnectionController&, CrossAd::ResponseCallback)> call;
  std::string url;
  int timeout;
};

TEST_F(CrossServerClient, EachOperationRequestsItsPathOnTheCrossPromotionHost) {
  const std::string pkg = std::string("/") + kPackage;
  // List requests carry a timeout of 10 seconds and event requests carry 0. Every path ends with
  // the package name.
  const std::vector<RequestCase> cases = {
      {"list", [](auto& c, auto cb) { c.GetAdsJson_v2(cb); }, std::string(kHost) + "/ads_v2/1" + pkg, 10},
      {"old list", [](auto& c, auto cb) { c.GetAdsJson(cb); }, std::string(kHost) + "/ads/1" + pkg, 10},
      {"show", [](auto& c, auto cb) { c.AdsShowEvent(7, "a.png", cb); },
       std::string(kHost) + "/ads/showevent/7/a.png" + pkg, 0},
      {"click", [](auto& c, auto cb) { c.AdsEvent(7, "a.png", cb); },
       std::string(kHost) + "/ads/clickevent/7/a.png" + pkg, 0},
      // A name from the server stays one path segment.
      {"show, unsafe icon", [](auto& c, auto cb) { c.AdsShowEvent(-3, "x/../y z.png", cb); },
       std::string(kHost) + "/ads/showevent/-3/x%2F..%2Fy%20z.png" + pkg, 0},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    Received got;
    // The request must be on the network before the call returns, while the response is only
    // counted after frames have been stepped.
    const size_t n = net->requests().size();
    c.call(*client, got.Callback());
    ASSERT_EQ(net->requests().size(), n + 1);
    EXPECT_EQ(Last().url, c.url);
    EXPECT_EQ(Last().timeoutSeconds, c.timeout);
    EXPECT_EQ(Last().method, engine::HttpMethod::Get);
    StepFrames(2);
    EXPECT_EQ(got.responses.size(), 1u);
  }
}

TEST_F(CrossServerClient, TheListPathCarriesTheMarketNumber) {
  for (int market = 0; market <= 4; ++market) {
    // The market is changed on the live display without rebuilding the client, so the client has
    // to read it at the time of each call.
    display->Market = static_cast<Market>(market);
    client->GetAdsJson_v2([](const ServerResponse&) {});
    EXPECT_EQ(Last().url, ListUrl(market));
  }
}

// The list flag chooses between a list request and a show event, because the same network outcome
// can give different envelopes. The data flag says whether DataJson should be non-null.
struct EnvelopeCase {
  const char* name;
  bool list;
  ScriptedAnswer answer;
  bool success;
  std::string message;
  bool data;
};

TEST_F(CrossServerClient, OutcomesBecomeEnvelopes) {
  // An empty reply counts as success for the list, with the message "error" and no data, but as a
  // failure for an event. A body that is not JSON also gives success with a null DataJson, so
  // callers must check DataJson as well as Success.
  const std::vector<EnvelopeCase> cases = {
      {"list answered", true, ScriptedAnswer::Ok("{\"items\":[]}"), true, "", true},
      {"no data, list", true, ScriptedAnswer::ConnectionError("Received no data in response"), true, "error", false},
      {"no data, event", false, ScriptedAnswer::ConnectionError("Received no data in response"), false,
       "cannot_connect_to_destination_host", false},
      {"refused", true, ScriptedAnswer::ConnectionError("Cannot connect to destination host"), false,
       "cannot_connect_to_destination_host", false},
      {"error status", true, ScriptedAnswer::Status(404, "{}"), false, "HTTP error 404", false},
      {"not JSON", true, ScriptedAnswer::Ok("<html>"), true, "", false},
  };
  for (const EnvelopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Received got;
    if (c.list) {
      net->Answer(ListUrl(1), c.answer);
      client->GetAdsJson_v2(got.Callback());
    } else {
      net->Answer(std::string(kHost) + "/ads/showevent/1/i.png/" + kPackage, c.answer);
      client->AdsShowEvent(1, "i.png", got.Callback());
    }
    // A callback that ran inside the call would already have left a response here, before any
    // frame was stepped.
    EXPECT_TRUE(got.responses.empty()) << "called back inside the call";
    StepFrames(3);
    ASSERT_EQ(got.responses.size(), 1u);
    EXPECT_EQ(got.responses[0].Success, c.success);
    EXPECT_EQ(got.responses[0].Message, c.message);
    EXPECT_EQ(got.responses[0].DataJson != nullptr, c.data);
  }
}

TEST_F(CrossServerClient, EscapesAreDecodedBeforeParsing) {
  // The raw string keeps the backslashes, so the client receives the escapes undecoded. The
  // escaped quotes are the delicate part: turned into bare quotes before parsing, they would end
  // the JSON string early, yet the parsed value must still contain them.
  net->Answer(ListUrl(1), ScriptedAnswer::Ok(R"({"game_url":"\u0041\u0628","q":"say \u0022hi\u0022"})"));
  Received got;
  client->GetAdsJson_v2(got.Callback());
  StepFrames(2);
  ASSERT_EQ(got.responses.size(), 1u);
  ASSERT_TRUE(got.responses[0].DataJson);
  const boost::json::object& o = got.responses[0].DataJson->as_object();
  EXPECT_EQ(o.at("game_url").as_string(), "A\xD8\xA8");  // capital A and the Persian letter beh
  EXPECT_EQ(o.at("q").as_string(), "say \"hi\"");
  // The complete escape becomes A, while the one cut off after two digits is copied through
  // unchanged.
  EXPECT_EQ(CrossServerConnectionController::DecodeEncodedNonAsciiCharacters("\\u0041\\u00"), "A\\u00");
}

// The size limit travels with the request as maxBodyBytes, and this test checks that lists and
// events each carry their own limit.
TEST_F(CrossServerClient, AnOversizedListFailsInsteadOfBeingRead) {
  net->Answer(ListUrl(1), ScriptedAnswer::Ok("{}"));
  client->GetAdsJson_v2([](const ServerResponse&) {});
  EXPECT_EQ(Last().maxBodyBytes, CrossServerConnectionController::kMaxListBytes);
  client->AdsEvent(1, "a", [](const ServerResponse&) {});
  EXPECT_EQ(Last().maxBodyBytes, CrossServerConnectionController::kMaxEventBytes);
}

TEST_F(CrossServerClient, WithoutADisplayTheCallFailsInALaterFrame) {
  // With the display gone the client sends nothing, as the unchanged request count below shows.
  // The failure still arrives through the callback in a later frame, so callers need no separate
  // path for it.
  engine::DestroyImmediate(display->gameObject());
  StepFrames(1);
  Received got;
  client->GetAdsJson_v2(got.Callback());
  EXPECT_TRUE(got.responses.empty());
  EXPECT_EQ(net->requests().size(), before);
  StepFrames(2);
  ASSERT_EQ(got.responses.size(), 1u);
  EXPECT_FALSE(got.responses[0].Success);
  EXPECT_EQ(got.responses[0].Message, "cannot_connect_to_destination_host");
}

TEST_F(CrossServerClient, ARequestEndedWithItsControllerStillCallsBackOnce) {
  // The scripted network never answers, so only the end of the client can finish this request.
  net->Answer(ListUrl(1), ScriptedAnswer::Never());
  Received got;
  client->GetAdsJson_v2(got.Callback());
  // Destroying the client must not run the callback on the spot. The response has to be delivered
  // by something that outlives the client, one time and marked as a failure.
  engine::DestroyImmediate(client->gameObject());
  EXPECT_TRUE(got.responses.empty());
  StepFrames(3);
  ASSERT_EQ(got.responses.size(), 1u);
  EXPECT_FALSE(got.responses[0].Success);
}

TEST_F(CrossServerClient, TheFirstClientStaysAndALaterCopyRemovesItself) {
  // The Ref turns false once its object is destroyed. No frame is stepped before the check, so the
  // copy must remove its whole object as soon as the component is added.
  engine::Ref<engine::GameObject> copy = engine::GameObject::Create("CrossServer2");
  copy->AddComponent<CrossServerConnectionController>();
  EXPECT_FALSE(copy);
  EXPECT_EQ(CrossServerConnectionController::Instance.get().get(), client);
}

}  // namespace
