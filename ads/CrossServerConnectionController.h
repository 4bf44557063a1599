#pragma once
// The client of the cross-promotion host: the promoted-apps lists and the show and click events. Each
// operation begins one request routine and returns at once; its callback runs exactly once, on the main
// thread in a later frame, also when the request cannot be made (no display to take the host from, the
// controller inactive or destroyed, no transport) or is ended with the controller while it waits.
//
// The first controller created survives scene changes; a later one destroys its own object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/CrossServerResponse.h"
#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace CrossAd {

class CrossServerConnectionController : public engine::Component {
 public:
  static engine::AppStatic<engine::Ref<CrossServerConnectionController>> Instance;

  // Longest answer read: a list far beyond any real one, an event's answer is never used.
  static constexpr size_t kMaxListBytes = size_t{1} << 20;
  static constexpr size_t kMaxEventBytes = size_t{16} << 10;
  static constexpr int kListTimeoutSeconds = 10;

  void GetAdsJson_v2(ResponseCallback responseCallback);
  // The older list; nothing in the app reads it (kept for a reader of the older server).
  void GetAdsJson(ResponseCallback responseCallback);
  void AdsShowEvent(int32_t id, std::string icon, ResponseCallback responseCallback);
  // The click event.
  void AdsEvent(int32_t id, std::string icon, ResponseCallback responseCallback);

  // The class-wide form of the shared unescape step, for callers outside the client; none in this app yet.
  static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);

 protected:
  void Awake() override;

 private:
  enum class Kind { List, Event };
  // `path` follows the display's HostUrl; empty when there is no display to take it from.
  void Begin(std::string operation, Kind kind, std::string path, ResponseCallback responseCallback);
};

}  // namespace CrossAd
