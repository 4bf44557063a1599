/*
 * Runs each backend request as a coroutine: build the plan, send it, choose failure or completion,
 * then deliver one envelope. ApplyFailure and ApplyCompletion only fill the envelope;
 * RequestRoutine makes the callback after they return. A fallback is a second routine with the
 * same builder and callback but a route on the fixed host, which is why such a caller hears back
 * twice. Reading the local game data cache is a separate routine that sends nothing.
 */
#include "backend/ServerConnectionController.h"

#include <boost/json/value.hpp>

#include "backend/GameDataCache.h"
#include "backend/LogRedaction.h"
#include "backend/SharedValues.h"
#include "backend/Unescape.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/scene/SceneManager.h"
#include "hub/ValuesPasser.h"

namespace velmora {

// Empty until a controller's Awake runs. If several wake, the last one is kept.
engine::AppStatic<engine::Ref<ServerConnectionController>> ServerConnectionController::Instance;
engine::AppStatic<std::function<std::string()>> ServerConnectionController::HubHostSource;
engine::AppStatic<std::function<int32_t()>> ServerConnectionController::MenuAppVersionSource;

namespace {

// Searched for within the HTTP error text by ApplyFailure, so a changed letter would stop such
// errors from triggering the Fallback and NoDataAnswer rules.
constexpr std::string_view kNoDataInResponse = "Received no data in response";
constexpr std::string_view kCannotConnect = "cannot_connect_to_destination_host";

// The host name of a base URL: after the scheme, up to a port, path, query or fragment.
std::string_view HostName(std::string_view url) {
  if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  return url.substr(0, url.find_first_of(":/?#"));
}

const boost::json::object* AsObject(const std::shared_ptr<const boost::json::value>& v) {
  return v ? v->if_object() : nullptr;
}

// Copies the member into its own shared value, so it outlives the parsed document. A missing key
// gives a null pointer, while a JSON null gives a pointer to a null value.
std::shared_ptr<const boost::json::value> Member(const boost::json::object& object, std::string_view key) {
  const boost::json::value* found = object.if_contains(key);
  return found ? std::make_shared<const boost::json::value>(*found) : nullptr;
}

// A message that is not a string, such as a number or an object, becomes empty text.
std::string MessageText(const boost::json::value& message) {
  const boost::json::string* s = message.if_string();
  return s ? std::string(s->data(), s->size()) : std::string();
}

// Checks first because calling an empty std::function throws; a missing callback becomes an error
// line instead.
void Deliver(const ResponseCallback& callback, const ServerResponse& response) {
  if (callback) callback(response);
  else engine::Debug::LogError("ServerConnectionController: an operation was called without a callback");
}

}  // namespace

std::string ServerConnectionController::DecodeEncodedNonAsciiCharacters(std::string_view value) {
  return velmora::DecodeEncodedNonAsciiCharacters(value);
}

std::string ServerConnectionController::HubHost() {
  const auto& source = HubHostSource.get();
  return source ? source() : std::string();
}

void ServerConnectionController::Awake() { Instance = engine::Ref<ServerConnectionController>(this); }

// Overrides a value set earlier, so logging has to be switched on after Start.
void ServerConnectionController::Start() { shouldShowLog = false; }

void ServerConnectionController::Begin(PlanBuilder build, std::string route, ResponseCallback responseCallback) {
  StartRoutine(RequestRoutine(std::move(build), std::move(route), std::move(responseCallback)));
}

bool ServerConnectionController::RouteIsOnFixedBackendHost(std::string_view route) const {
  const std::string_view host = HostName(fixedBackendHost);
  // Without a host name every route would look foreign, and a failing fallback would fall back forever.
  return host.empty() || route.find(host) != std::string_view::npos;
}

// The parameters are taken by value because the coroutine is suspended at co_await; references to
// the caller's arguments would dangle by then.
engine::Routine ServerConnectionController::RequestRoutine(PlanBuilder build, std::string route,
                                                           ResponseCallback responseCallback) {
  // Built anew in each routine, so a fallback gets a plan for its own route with the values
  // current at that time.
  const RequestPlan plan = build(route);
  ServerResponse response;

  engine::HttpOptions options;
  if (plan.tokenBearing) options.headers.push_back({"x-access-token", shared_values::AccessToken()});
  options.timeoutSeconds = plan.timeoutSeconds;
  options.logFailure = false;  // failure lines follow shouldShowLog and the operation's own rule
  if (plan.logUrl && shouldShowLog) engine::Debug::Log(plan.url);

  engine::HttpResult result;
  if (plan.method == engine::HttpMethod::Get) result = co_await engine::Http::Get(plan.url, std::move(options));
  else result = co_await engine::Http::Post(plan.url, plan.form, std::move(options));

  // A 404 fails the request under the Http check, but under Connection its body goes on to
  // ApplyCompletion. A connection error fails under both.
  const bool failed = result.kind == engine::HttpResultKind::ConnectionError ||
                      (plan.check == OutcomeCheck::Http && result.kind == engine::HttpResultKind::HttpError);
  if (failed) {
    ApplyFailure(plan, build, route, result.status, result.error, responseCallback, response);
  } else {
    ApplyCompletion(plan, result.body, response);
  }
  Deliver(responseCallback, response);
}

// Fills the envelope by the plan's failure rule. The callback is passed in only so that a fallback
// can hand it to its second routine.
void ServerConnectionController::ApplyFailure(const RequestPlan& plan, const PlanBuilder& build,
                                              const std::string& route, int status, const std::string& error,
                                              const ResponseCallback& callback, ServerResponse& response) {
  if (plan.logFailure && shouldShowLog) engine::Debug::Log(error + " " + std::to_string(status));

  // A 500 status or the no-data text counts as a server that was reached but gave nothing usable.
  // Other failures, such as a 404, take the plain path even under Fallback and NoDataAnswer.
  const bool triggered = status == 500 || error.find(kNoDataInResponse) != std::string::npos;
  auto plainFailure = [&] {
    response.Success = false;
    // With status 0 there was no HTTP answer, so the caller gets one fixed text instead of the
    // engine's varying error.
    response.Message = status != 0 ? error : std::string(kCannotConnect);
    response.DataJson = nullptr;
  };

  switch (plan.failure) {
    case FailureRule::Plain: plainFailure(); break;
    case FailureRule::Fallback:
      if (triggered && !RouteIsOnFixedBackendHost(route)) {
        // The new route holds the fixed host, so if this request fails too, the test above sends
        // it to plainFailure and the chain ends after two requests.
        Begin(build, fixedBackendHost + plan.fallbackPath, callback);
        response.Success = plan.interimSuccess;
        response.Message = std::string(plan.interimMessage);
      } else {
        plainFailure();
      }
      break;
    case FailureRule::NoDataAnswer:
      if (triggered) {
        response.Success = plan.interimSuccess;
        response.Message = "error";
      } else {
        plainFailure();
      }
      break;
    case FailureRule::Reload:
      // Cleared before the load, so the reloaded scene doesn't start with the old cartoon. The
      // envelope stays as created and is still delivered afterwards.
      ValuesPasser::LastAnimClick = 0;
      ValuesPasser::instanceUrl = std::string();
      engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
      break;
    case FailureRule::PingFailure:
      response.Success = false;
      response.Message = "0";
      break;
    case FailureRule::NoReading: break;
  }
}

void ServerConnectionController::ApplyCompletion(const RequestPlan& plan, const std::string& body,
                                                 ServerResponse& response) const {
  // These two rules return before any decoding, so their bodies are neither parsed nor logged.
  if (plan.completion == CompletionRule::NoReading) return;
  if (plan.completion == CompletionRule::RawText) {
    response.Success = true;
    response.Message = body;
    return;
  }

  // The plain unescaped text is only needed for the success word and the log; the reader gets the JSON-safe form.
  const bool wantsLog = shouldShowLog && !plan.completionLog.empty();
  std::string unescaped;
  if (wantsLog || plan.completion == CompletionRule::SuccessWord)
    unescaped = velmora::DecodeEncodedNonAsciiCharacters(body);
  // RedactForLog takes one secret at a time, hence the nesting: the access token first, then the
  // plan's own secret. An empty logSecret replaces nothing.
  if (wantsLog)
    engine::Debug::Log(std::string(plan.completionLog) +
                       RedactForLog(RedactForLog(unescaped, shared_values::AccessToken()), plan.logSecret));
  std::shared_ptr<const boost::json::value> parsed = ParseResponseText(body);

  switch (plan.completion) {
    case CompletionRule::WholeDocument:
      response.Success = true;
      response.DataJson = std::move(parsed);
      break;
    case CompletionRule::SuccessWord:
      // The search starts at index 1, so the quoted body "success" matches while the bare word at
      // the very start doesn't. An empty body finds nothing.
      response.Success = unescaped.find("success", 1) != std::string::npos;
      response.DataJson = std::move(parsed);
      break;
    case CompletionRule::MessageOrData: {
      response.Success = true;
      if (const boost::json::object* object = AsObject(parsed)) {
        // The key's presence decides, not its content: even a message that isn't text keeps "data"
        // from being delivered.
        if (const boost::json::value* message = object->if_contains("message"))
          response.Message = MessageText(*message);
        else
          response.DataJson = Member(*object, "data");
      }
      break;
    }
    case CompletionRule::MessageAndData: {
      response.Success = true;
      if (const boost::json::object* object = AsObject(parsed)) {
        if (const boost::json::value* message = object->if_contains("message"))
          response.Message = MessageText(*message);
        response.DataJson = Member(*object, "data");
      }
      break;
    }
    case CompletionRule::StatusFlag: {
      const boost::json::object* object = AsObject(parsed);
      const boost::json::value* status = object ? object->if_contains("status") : nullptr;
      // Requires the JSON value true. A 1, the text "true", a missing member or an unreadable body
      // gives false.
      response.Success = status && status->is_bool() && status->get_bool();
      break;
    }
    // Handled by the early returns above; listed so that the switch names every rule.
    case CompletionRule::RawText:
    case CompletionRule::NoReading: break;
  }
}

void ServerConnectionController::GetJsonPrefData(TextCallback responseCallback) {
  StartRoutine(GetJsonPrefDataRoutine(std::move(responseCallback)));
}

engine::Routine ServerConnectionController::GetJsonPrefDataRoutine(TextCallback responseCallback) {
  // The wait puts the file read and the callback after the call that began the routine.
  co_await engine::Seconds{0.1};
  // A file that can't be read is passed on as empty text, so the caller can't tell it from an
  // empty one.
  std::optional<std::string> text = ReadUtf16LeFile(GameDataCachePath(engine::Application::persistentDataPath()));
  if (responseCallback) responseCallback(text ? *text : std::string());
  else engine::Debug::LogError("ServerConnectionController: GetJsonPrefData was called without a callback");
}

}  // namespace velmora
