#include "backend/ServerConnectionController.h"

#include <boost/json/value.hpp>

#include "appstate/GameDataFile.h"
#include "backend/LogRedaction.h"
#include "backend/SharedValues.h"
#include "appstate/Unescape.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/scene/SceneManager.h"
#include "appstate/ValuesPasser.h"
#include "engine/scenefile/Registry.h"
#include "backend/Registrations.h"

namespace velmora {

engine::AppStatic<engine::Ref<ServerConnectionController>> ServerConnectionController::Instance;
engine::AppStatic<ServerConnectionController::MenuLink> ServerConnectionController::menu;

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

ServerResponse PlainFailure(int status, const std::string& error) {
  ServerResponse response;
  response.Message = status != 0 ? error : std::string(kCannotConnect);
  return response;
}

// The envelope of a request that never reached a server: what its failure rule gives without a status.
// It has no further effect (no fallback, no reload): its controller may be gone by then.
ServerResponse UnsentFailure(FailureRule rule) {
  switch (rule) {
    case FailureRule::Plain:
    case FailureRule::Fallback:
    case FailureRule::NoDataAnswer: return PlainFailure(0, std::string());
    case FailureRule::PingFailure: {
      ServerResponse response;
      response.Message = "0";
      return response;
    }
    case FailureRule::Reload:
    case FailureRule::NoReading: break;
  }
  return ServerResponse{};
}

constexpr std::string_view kEndedEarly = "its routine ended before it called back";
constexpr std::string_view kEndedWhileWaiting =
    "it was ended while it waited: the controller was deactivated or destroyed";

}  // namespace

std::string ServerConnectionController::DecodeEncodedNonAsciiCharacters(std::string_view value) {
  return velmora::DecodeEncodedNonAsciiCharacters(value);
}

std::string ServerConnectionController::HubHost() {
  const auto& host = menu->hubHost;
  return host ? host() : std::string();
}

void ServerConnectionController::Awake() { Instance = engine::Ref<ServerConnectionController>(this); }

// Overrides a value set earlier, so logging has to be switched on after Start.
void ServerConnectionController::Start() { shouldShowLog = false; }

void ServerConnectionController::Begin(std::string_view operation, PlanBuilder build, std::string route,
                                      ResponseCallback responseCallback) {
  // An inactive or destroyed controller refuses the routine; its reply then fails in a later frame.
  StartRoutine(RequestRoutine(operation, std::move(build), std::move(route), std::move(responseCallback)));
}

bool ServerConnectionController::RouteIsOnFixedBackendHost(std::string_view route) const {
  const std::string_view host = HostName(fixedBackendHost);
  // Without a host name every route would look foreign, and a failing fallback would fall back forever.
  return host.empty() || route.find(host) != std::string_view::npos;
}

engine::Routine ServerConnectionController::RequestRoutine(std::string_view operation, PlanBuilder build,
                                                           std::string route, ResponseCallback responseCallback) {
  std::optional<RequestPlan> plan;
  std::string why;
  try {
    if (build) plan = build(route);
    else why = "it has no request plan";
  } catch (const std::exception& e) {
    why = std::string("its request could not be made: ") + e.what();
  } catch (...) {
    why = "its request could not be made";
  }
  Reply reply(std::string(operation), std::move(responseCallback),
              UnsentFailure(plan ? plan->failure : FailureRule::Plain));
  if (!plan) {
    reply.FailLater(why);
    return {};
  }
  return Run(std::move(*plan), std::move(build), std::move(route), std::move(reply));
}

engine::Routine ServerConnectionController::Run(RequestPlan plan, PlanBuilder build, std::string route, Reply reply) {
  reply.SetDropReason(kEndedEarly);
  // Checked here rather than left to the HTTP layer, which would fail inside this call and log the address.
  if (!engine::Http::transport()) {
    reply.FailLater("no HTTP transport is installed");
    co_return;
  }
  const std::string tokenAtStart = shared_values::AccessToken();

  engine::HttpOptions options;
  if (plan.tokenBearing) options.headers.push_back({"x-access-token", tokenAtStart});
  options.timeoutSeconds = plan.timeoutSeconds;
  options.logFailure = false;  // failure lines follow shouldShowLog and the operation's own rule
  if (plan.logUrl && shouldShowLog) engine::Debug::Log(plan.url);

  reply.SetDropReason(kEndedWhileWaiting);
  engine::HttpResult result;
  if (plan.method == engine::HttpMethod::Get) result = co_await engine::Http::Get(plan.url, std::move(options));
  else result = co_await engine::Http::Post(plan.url, plan.form, std::move(options));
  reply.SetDropReason(kEndedEarly);

  ServerResponse response;
  std::string logLine;
  const bool failed = result.kind == engine::HttpResultKind::ConnectionError ||
                      (plan.check == OutcomeCheck::Http && result.kind == engine::HttpResultKind::HttpError);
  if (failed) {
    if (plan.logFailure && shouldShowLog) logLine = result.error + " " + std::to_string(result.status);
    ApplyFailure(plan, build, route, result.status, result.error, reply, response);
  } else {
    logLine = ApplyCompletion(plan, std::move(result.body), response);
  }
  // The line is written once the callback has run, so that a secret the callback stores from this very
  // answer (a newly issued token under any key, a password) is masked in it too. Nothing after the
  // callback may touch the controller: the callback may have destroyed it.
  auto writeLine = [&] {
    if (logLine.empty()) return;
    std::vector<std::string> secrets = shared_values::StoredSecrets();
    secrets.push_back(tokenAtStart);
    secrets.push_back(plan.logSecret);
    engine::Debug::Log(RedactForLog(logLine, std::move(secrets)));
  };
  try {
    reply.Give(response);
  } catch (...) {
    writeLine();  // the callback's fault is logged by the routine's owner; this request's line still goes out
    throw;
  }
  writeLine();
}

void ServerConnectionController::ApplyFailure(const RequestPlan& plan, const PlanBuilder& build,
                                              const std::string& route, int status, const std::string& error,
                                              const Reply& reply, ServerResponse& response) {
  const bool triggered = status == 500 || error.find(kNoDataInResponse) != std::string::npos;
  auto plainFailure = [&] { response = PlainFailure(status, error); };

  switch (plan.failure) {
    case FailureRule::Plain: plainFailure(); break;
    case FailureRule::Fallback:
      if (triggered && !RouteIsOnFixedBackendHost(route)) {
        Begin(reply.operation(), build, fixedBackendHost + plan.fallbackPath, reply.callback());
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

std::string ServerConnectionController::ApplyCompletion(const RequestPlan& plan, std::string body,
                                                        ServerResponse& response) const {
  if (plan.completion == CompletionRule::NoReading) return {};
  if (plan.completion == CompletionRule::RawText) {
    response.Success = true;
    response.Message = std::move(body);
    return {};
  }
  if (plan.completion == CompletionRule::WholeDocument && plan.handBody) {
    // The caller unescapes and reads the text itself; the line it would log is the same as below.
    std::string logLine;
    if (shouldShowLog && !plan.completionLog.empty())
      logLine = std::string(plan.completionLog) + velmora::DecodeEncodedNonAsciiCharacters(body);
    response.Success = true;
    response.DataText = std::make_shared<const std::string>(std::move(body));
    return logLine;
  }

  // The plain unescaped text is only needed for the success word and the log; the reader gets the JSON-safe form.
  const bool wantsLog = shouldShowLog && !plan.completionLog.empty();
  std::string unescaped;
  if (wantsLog || plan.completion == CompletionRule::SuccessWord)
    unescaped = velmora::DecodeEncodedNonAsciiCharacters(body);
  std::string logLine = wantsLog ? std::string(plan.completionLog) + unescaped : std::string();
  std::shared_ptr<const boost::json::value> parsed = ParseResponseText(body);

  switch (plan.completion) {
    case CompletionRule::WholeDocument:
      response.Success = true;
      response.DataJson = std::move(parsed);
      break;
    case CompletionRule::SuccessWord:
      response.Success = unescaped.find("success", 1) != std::string::npos;
      response.DataJson = std::move(parsed);
      break;
    case CompletionRule::MessageOrData: {
      response.Success = true;
      if (const boost::json::object* object = AsObject(parsed)) {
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
      response.Success = status && status->is_bool() && status->get_bool();
      break;
    }
    case CompletionRule::RawText:
    case CompletionRule::NoReading: break;
  }
  return logLine;
}

void ServerConnectionController::GetJsonPrefData(TextCallback responseCallback) {
  StartRoutine(GetJsonPrefDataRoutine(std::move(responseCallback)));
}

engine::Routine ServerConnectionController::GetJsonPrefDataRoutine(TextCallback responseCallback) {
  // An unreadable or missing cache reads as empty text, and so does a read that never runs.
  return ReadGameDataCache(PendingReply<std::string>("GetJsonPrefData", std::move(responseCallback), std::string()));
}

engine::Routine ServerConnectionController::ReadGameDataCache(PendingReply<std::string> reply) {
  reply.SetDropReason(kEndedWhileWaiting);
  co_await engine::Seconds{0.1};
  reply.SetDropReason(kEndedEarly);
  // The menu's own rule: a file that is not UTF-16 text counts as absent.
  reply.Give(velmora::ReadGameDataCache(GameDataCacheFile()).value_or(std::string()));
}

}  // namespace velmora

void RegisterServerConnectionController(engine::scenefile::Registry& r) {
  using velmora::ServerConnectionController;
  using S = ServerConnectionController;
  r.Register<S>("ServerConnectionController")
      .Field("baseAddress", &S::baseAddress)
      .Field("fixedBackendHost", &S::fixedBackendHost)
      .Field("legacyHost", &S::legacyHost)
      .Field("adsHost", &S::adsHost)
      .Field("appUserRoute", &S::appUserRoute)
      .Field("LevelStarRoute", &S::LevelStarRoute)
      .Field("categoryGamesRoute", &S::categoryGamesRoute)
      .Field("finishActivityRoute", &S::finishActivityRoute)
      .Field("authenticateRoute", &S::authenticateRoute)
      .Field("loginRoute", &S::loginRoute)
      .Field("registerRoute", &S::registerRoute)
      .Field("verificationCodeRoute", &S::verificationCodeRoute)
      .Field("getBaseDataRoute", &S::getBaseDataRoute)
      .Field("userDetailsRoute", &S::userDetailsRoute)
      .Field("setTessalyMobileNumberRoute", &S::setTessalyMobileNumberRoute)
      .Field("backupDataRoute", &S::backupDataRoute)
      .Field("sendPlanningItemRoute", &S::sendPlanningItemRoute)
      .Field("getTessalyOpponionRoute", &S::getTessalyOpponionRoute)
      .Field("getStudentsRoute", &S::getStudentsRoute)
      .Field("sendTessalyOpinionRoute", &S::sendTessalyOpinionRoute)
      .Field("getLastChatMessagesRoute", &S::getLastChatMessagesRoute)
      .Field("shouldShowLog", &S::shouldShowLog);
}
