// The game data's text form: GetJsonData's request and rules, with the body handed over as received
// instead of a parsed tree.
#include <functional>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "tests/backend/BackendFixture.h"

namespace {

using backend_test::BackendTest;
using backend_test::Responses;
using engine::ScriptedAnswer;

// The address GetJsonData has to ask for: the hub host from the fixture, then the app id as the
// file name.
const std::string kDataUrl = std::string(backend_test::kHub) + "/storage/json_v2/json_data/app7.txt";

// One scripted answer and the name that a failed check is traced with.
struct Outcome {
  const char* name;
  ScriptedAnswer answer;
};

// What one call of a form gives: its envelopes, the frames they came in, its requests and log lines.
struct FormRun {
  std::vector<velmora::ServerResponse> received;
  std::vector<int64_t> frames;
  std::vector<engine::HttpRequest> requests;
  std::vector<std::string> log;
};

class BodyHandover : public BackendTest {
 protected:
  // Runs one form against one answer and records what can be seen from outside. Both forms go
  // through here, so any difference between two FormRuns comes from the form and not from the
  // setup.
  FormRun Call(const ScriptedAnswer& answer, bool text) {
    controller->shouldShowLog = true;  // every line the rules write is compared
    net->Answer(kDataUrl, answer);
    // The transport keeps the requests of earlier runs, so only those from this index on belong to
    // this call.
    const size_t before = net->requests().size();
    FormRun run;
    engine::LogCapture log;
    const int64_t callFrame = engine::Time::frameCount();
    auto callback = [&](const velmora::ServerResponse& r) {
      run.received.push_back(r);
      // Counted from the frame of the call, since the two runs happen at different absolute
      // frames.
      run.frames.push_back(engine::Time::frameCount() - callFrame);
    };
    if (text) controller->GetJsonDataText("app7", callback);
    else controller->GetJsonData("app7", callback);
    EXPECT_TRUE(run.received.empty()) << "called back inside the call";
    // The callback writes into locals of this function, so it must have run before the return; the
    // test then checks for exactly one envelope.
    StepFrames(4);
    for (size_t i = before; i < net->requests().size(); ++i) run.requests.push_back(net->requests()[i].request);
    for (const engine::LogEntry& entry : log.entries()) run.log.push_back(entry.text);
    return run;
  }
};

TEST_F(BodyHandover, TheTextFormKeepsEveryRuleOfTheTreeFormAndHandsOverTheBodyAsReceived) {
  // The raw string keeps the backslashes, with hex digits in both cases and an escaped quote.
  // Parsing and writing it again could change those bytes, so an exact match shows that the body
  // was passed through.
  const std::string escaped = R"({"title":"\u06a9\u062A\u0627\u0628 \u0022one\u0022","n":1})";
  const std::vector<Outcome> outcomes = {
      {"JSON with escapes", ScriptedAnswer::Ok(escaped)},
      {"not JSON", ScriptedAnswer::Ok("<html>busy</html>")},
      {"empty body", ScriptedAnswer::Ok("")},
      {"404", ScriptedAnswer::Status(404, R"({"message":"gone"})")},
      {"500: the no-data answer", ScriptedAnswer::Status(500, "down")},
      {"closed without an answer", ScriptedAnswer::ConnectionError("Received no data in response")},
      {"refused", ScriptedAnswer::ConnectionError("Connection refused")},
  };
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.name);
    const FormRun tree = Call(outcome.answer, false);
    const FormRun text = Call(outcome.answer, true);
    ASSERT_EQ(tree.received.size(), 1u);
    ASSERT_EQ(text.received.size(), 1u);
    EXPECT_EQ(text.frames, tree.frames);
    EXPECT_EQ(text.received[0].Success, tree.received[0].Success);
    EXPECT_EQ(text.received[0].Message, tree.received[0].Message);
    EXPECT_EQ(text.received[0].DataJson, nullptr) << "no tree on the text form";
    EXPECT_EQ(tree.received[0].DataText, nullptr);
    // A completed answer carries its body as it came, escapes and all; a failure carries none.
    const bool completed = outcome.answer.result.kind == engine::HttpResultKind::Success;
    // Follows the kind of the result, not the content: a body that is not JSON is still handed
    // over as text.
    ASSERT_EQ(text.received[0].DataText != nullptr, completed);
    if (completed) EXPECT_EQ(*text.received[0].DataText, outcome.answer.result.body);
    // The sizes are asserted first because the loop indexes both lists by the same i.
    ASSERT_EQ(text.requests.size(), tree.requests.size());
    for (size_t i = 0; i < text.requests.size(); ++i) {
      EXPECT_EQ(text.requests[i].url, tree.requests[i].url);
      EXPECT_EQ(text.requests[i].method, tree.requests[i].method);
      EXPECT_EQ(text.requests[i].timeoutSeconds, tree.requests[i].timeoutSeconds);
      EXPECT_EQ(text.requests[i].headers, tree.requests[i].headers);
      EXPECT_EQ(text.requests[i].maxBodyBytes, tree.requests[i].maxBodyBytes);
    }
    // Equal lines also mean that the text form logs under the same operation name as the tree
    // form.
    EXPECT_EQ(text.log, tree.log);
  }
}

}  // namespace
