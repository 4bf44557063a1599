#pragma once
// How one backend operation's request is made and how its outcome becomes an envelope.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/http/HttpTypes.h"

namespace velmora {

enum class OutcomeCheck {
  Http,        // a connection failure or an HTTP error status fails the request
  Connection,  // only a connection failure does; an error status's body is read like any other
};

enum class CompletionRule { WholeDocument, SuccessWord, MessageOrData, MessageAndData, StatusFlag, RawText, NoReading };

enum class FailureRule {
  Plain,
  Fallback,      // once more against the fixed backend host; an interim envelope first
  NoDataAnswer,  // "error" without a further request
  Reload,        // reset the shared cartoon values and reload the active scene
  PingFailure,   // "0"
  NoReading,     // the envelope as created
};

struct RequestPlan {
  engine::HttpMethod method = engine::HttpMethod::Get;
  std::string url;
  std::vector<engine::FormField> form;  // POST only, in this order
  bool tokenBearing = false;            // sends "x-access-token"
  int timeoutSeconds = 0;               // whole request; 0: none
  OutcomeCheck check = OutcomeCheck::Http;
  CompletionRule completion = CompletionRule::WholeDocument;
  FailureRule failure = FailureRule::Plain;
  // Whole document only: the body goes to DataText as received, and no tree is built from it.
  bool handBody = false;
  std::string_view completionLog;  // written before the unescaped body; empty: no completion line
  std::string logSecret;           // an input (a password) that a logged body must not show, even echoed back
  bool logFailure = true;
  bool logUrl = false;
  // Fallback: the fixed backend host's path; NoDataAnswer and Fallback: the envelope they deliver.
  std::string fallbackPath;
  bool interimSuccess = false;
  std::string_view interimMessage;
};

// Builds an operation's plan from the route it runs against, when its routine is made.
using PlanBuilder = std::function<RequestPlan(const std::string& route)>;

}  // namespace velmora
