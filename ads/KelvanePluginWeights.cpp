// KelvanePlugin: fetching the network weights from the own-ads host.
#include "ads/KelvanePlugin.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/Services.h"

namespace advertising {

namespace {
constexpr const char* kAdsWeightKey = "adsWeight";
// Three digits are all that is read; a longer answer is not a weights text.
constexpr size_t kMaxWeightsBytes = 256;
constexpr int kWeightsTimeoutSeconds = 30;
}  // namespace

void KelvanePlugin::SetAdsWeight() {
  if (weightsAsked_) return;  // once per run: the address is built by appending to the setting
  weightsAsked_ = true;
  StartRoutine(StartAdsWeight());
}

engine::Routine KelvanePlugin::StartAdsWeight() {
  if (adsWeightUrl.find("http") == std::string::npos) co_return;
  adsWeightUrl += engine::EncodePathSegment(platform::Services::system().PackageId());
  engine::HttpOptions options;
  options.maxBodyBytes = kMaxWeightsBytes;
  options.timeoutSeconds = kWeightsTimeoutSeconds;
  options.logFailure = false;
  engine::HttpResult r = co_await engine::Http::Get(adsWeightUrl, options);
  if (!r.ok()) {
    engine::Debug::Log(r.error);  // the stored weights stay in force
    co_return;
  }
  if (r.body.size() > kMaxWeightsBytes) {  // whatever the transport let through
    engine::Debug::Log("Network weights answer longer than " + std::to_string(kMaxWeightsBytes) + " bytes");
    co_return;
  }
  engine::Prefs::SetString(kAdsWeightKey, r.body);
  engine::Prefs::Save();
}

}  // namespace advertising
