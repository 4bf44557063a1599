/*
 * Sends the list and event requests to the cross-promotion host and turns each outcome into a
 * ServerResponse. A public operation builds its address from the live CrossAds display and calls
 * Begin, which wraps the callback in a Reply and either fails it early or moves it into a Run
 * routine. Run waits for the HTTP result, fills the response and gives it to the reply. Awake
 * keeps one controller in Instance.
 */
#include "ads/CrossServerConnectionController.h"

#include <boost/json/value.hpp>

#include "ads/CrossAds.h"
#include "backend/PendingReply.h"
#include "appstate/Unescape.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/object/GameObject.h"
#include "engine/scenefile/Registry.h"
#include "ads/CrossAdsRegistrations.h"

namespace CrossAd {

engine::AppStatic<engine::Ref<CrossServerConnectionController>> CrossServerConnectionController::Instance;

namespace {

using Reply = velmora::PendingReply<ServerResponse>;

constexpr std::string_view kNoDataInResponse = "Received no data in response";
constexpr std::string_view kCannotConnect = "cannot_connect_to_destination_host";

ServerResponse CannotConnect() {
  ServerResponse r;
  r.Message = std::string(kCannotConnect);
  return r;
}

struct Request {
  std::string url;
  bool list = false;
};

engine::Routine Run(Request request, Reply reply) {
  // The routine owns the reply, so ending the routine drops the reply as well. The reason is set
  // before the wait and changed after it, to match the stage reached.
  reply.SetDropReason("it was ended while it waited: the controller was deactivated or destroyed");
  engine::HttpOptions options;
  options.timeoutSeconds = request.list ? CrossServerConnectionController::kListTimeoutSeconds : 0;
  options.maxBodyBytes =
      request.list ? CrossServerConnectionController::kMaxListBytes : CrossServerConnectionController::kMaxEventBytes;
  engine::HttpResult result = co_await engine::Http::Get(request.url, std::move(options));
  reply.SetDropReason("its routine ended before it called back");

  ServerResponse response;
  if (result.kind == engine::HttpResultKind::ConnectionError || result.kind == engine::HttpResultKind::HttpError) {
    // A list request that fails with this text is given as a success with the message "error" and
    // no data set, so a callback must look at DataJson as well as Success.
    if (request.list && result.error.find(kNoDataInResponse) != std::string::npos) {
      response.Success = true;
      response.Message = "error";
    } else {
      // A status other than 0 means the host answered, so a 404 passes on the result's own error
      // text; status 0 gives the fixed cannot-connect text.
      response.Message = result.status != 0 ? result.error : std::string(kCannotConnect);
    }
  } else {
    // Escapes of quotation marks and control characters stay escaped, so the text stays the JSON it was.
    response.DataJson = velmora::ParseResponseText(result.body);
    if (!response.DataJson) engine::Debug::LogWarning("Cross-promotion answer is not JSON: " + request.url);
    // Success here says that the host answered, even if the text was not JSON; an empty DataJson
    // tells the two apart.
    response.Success = true;
  }
  reply.Give(response);
}

}  // namespace

void CrossServerConnectionController::Awake() {
  // The Ref gives null once its controller is destroyed, so a later controller can then take its
  // place.
  CrossServerConnectionController* current = Instance.get().get();
  if (current && current != this) {
    // This destroys the object that owns this component, so no member may be used afterwards.
    engine::DestroyImmediate(gameObject());
    return;
  }
  Instance = engine::Ref<CrossServerConnectionController>(this);
  // The root is kept and not just this object, because a child goes when its parent is destroyed
  // with the scene.
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

std::string CrossServerConnectionController::DecodeEncodedNonAsciiCharacters(std::string_view value) {
  return velmora::DecodeEncodedNonAsciiCharacters(value);
}

namespace {
// The host, market and package come from the live display; empty without one.
std::string ListPath(std::string_view route) {
  // The display is read at each call, so a changed host, market or package applies to the next
  // request. Route "/ads/" with market number 2 gives HostUrl + "/ads/2/" + PackageName.
  CrossAds* display = CrossAds::instance.get().get();
  if (!display) return {};
  return display->HostUrl + std::string(route) + std::to_string(static_cast<int32_t>(display->Market)) + "/" +
         display->PackageName;
}

// Id 7 and icon a.png on "/ads/showevent/" give HostUrl + "/ads/showevent/7/a.png/" + PackageName.
std::string EventPath(std::string_view route, int32_t id, std::string_view icon) {
  CrossAds* display = CrossAds::instance.get().get();
  if (!display) return {};
  // The icon name comes from the server's list: one path segment, whatever it holds.
  return display->HostUrl + std::string(route) + std::to_string(id) + "/" + engine::EncodePathSegment(icon) + "/" +
         display->PackageName;
}
}  // namespace

void CrossServerConnectionController::Begin(std::string operation, Kind kind, std::string url,
                                            ResponseCallback responseCallback) {
  // Made before the checks, so that each early exit below can still answer the callback through
  // it.
  Reply reply(operation, std::move(responseCallback), CannotConnect());
  if (url.empty()) {
    reply.FailLater("there is no cross-promotion display to take the host from");
    return;
  }
  if (!engine::Http::transport()) {
    reply.FailLater("no HTTP transport is installed");
    return;
  }
  // Set before the reply moves into the routine: if the routine is refused, Run's first line never
  // replaces this reason.
  reply.SetDropReason("it was not started: the controller is inactive or destroyed");
  // A refused routine is destroyed unrun; its reply then fails in a later frame.
  StartRoutine(Run(Request{std::move(url), kind == Kind::List}, std::move(reply)));
}

// Kind::List gives the request the ten-second timeout and the 1 MiB limit; the event operations
// get the 16 KiB limit.
void CrossServerConnectionController::GetAdsJson_v2(ResponseCallback responseCallback) {
  Begin("GetAdsJson_v2", Kind::List, ListPath("/ads_v2/"), std::move(responseCallback));
}

void CrossServerConnectionController::GetAdsJson(ResponseCallback responseCallback) {
  Begin("GetAdsJson", Kind::List, ListPath("/ads/"), std::move(responseCallback));
}

void CrossServerConnectionController::AdsShowEvent(int32_t id, std::string icon, ResponseCallback responseCallback) {
  Begin("AdsShowEvent", Kind::Event, EventPath("/ads/showevent/", id, icon), std::move(responseCallback));
}

void CrossServerConnectionController::AdsEvent(int32_t id, std::string icon, ResponseCallback responseCallback) {
  Begin("AdsEvent", Kind::Event, EventPath("/ads/clickevent/", id, icon), std::move(responseCallback));
}

}  // namespace CrossAd

void RegisterCrossServerConnectionController(engine::scenefile::Registry& r) {
  r.Register<CrossAd::CrossServerConnectionController>("CrossServerConnectionController");
}
