// Settings rows of the long-lived cartoons and advertising services and the promotion components.
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "ads/CrossAds.h"
#include "ads/KelvanePlugin.h"
#include "ads/TvCrossAds.h"
#include "ads/VelmoraAdsController.h"
#include "app/SettingsBindings.h"
#include "cartoons/UniwebviewManager.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/core/Log.h"

namespace storybook {
namespace {

// Only letter case is forgiven: "myket" equals "Myket", while "google play" fails against
// "Googleplay" at the size check.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // std::tolower takes only EOF or values that fit an unsigned char, so a char that may be
  // negative is cast first; without the cast a non-ASCII byte in a settings text could be
  // undefined behaviour.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// An enum setting given by one of `names` (any letter case), in the enum's order.
template <class C, class E, size_t N>
void BindEnumByName(SettingsBindings& b, const std::string& key, E C::*field, std::array<std::string_view, N> names) {
  // The row captures copies of the key, the member pointer and the names, so it does not depend on
  // the caller's locals. A value that is not a string, or that matches no name, leaves the field
  // as it was.
  b.BindWith<C>(key, [key, field, names](C& c, const boost::json::value& v) {
    if (!v.is_string()) return;
    const std::string_view text(v.as_string().data(), v.as_string().size());
    // The position in the list becomes the enum value, so the names must follow the enum from 0
    // without gaps. For example, "bottom" matches kGravities at index 1 and is stored as
    // static_cast<E>(1).
    for (size_t i = 0; i < N; ++i)
      if (SameLetters(names[i], text)) {
        c.*field = static_cast<E>(i);
        return;
      }
    // At most 40 bytes of the text go into the log line; a shorter text is taken whole.
    engine::Debug::LogWarning("Settings: " + key + " has no value named '" + std::string(text.substr(0, 40)) + "'");
  });
}

// An enum setting given by its number, 0 to N - 1.
template <class C, class E>
void BindEnumByNumber(SettingsBindings& b, const std::string& key, E C::*field, int count) {
  b.BindWith<C>(key, [key, field, count](C& c, const boost::json::value& v) {
    // Only a JSON integer counts: 2.0 parses as a double and is skipped without a log line, and so
    // is the string "2".
    if (!v.is_int64()) return;
    const int64_t n = v.as_int64();
    // Checked before the cast, which would not itself reject a number that names no enumerator.
    // With a count of 9, 8 is stored and 9 gives the warning "0 to 8".
    if (n < 0 || n >= count) {
      engine::Debug::LogWarning("Settings: " + key + " is out of range (0 to " + std::to_string(count - 1) + ")");
      return;
    }
    c.*field = static_cast<E>(n);
  });
}

}  // namespace

// Rows are tied to members of a class, not to an instance, under a text key of the form
// "Class.field". The key is spelled out apart from the member, so renaming a field in the code
// leaves its key unchanged.
void SettingsBindings::AddServiceRows(SettingsBindings& b) {
  b.Bind<UserMessageHandler>("UserMessageHandler.appID", &UserMessageHandler::appID);
  b.Bind<UserMessageHandler>("UserMessageHandler.messagesHost", &UserMessageHandler::messagesHost);
  b.Bind<UserMessageHandler>("UserMessageHandler.SceneName", &UserMessageHandler::SceneName);
  b.Bind<UniwebviewManager>("UniwebviewManager.toonsHost", &UniwebviewManager::toonsHost);
  b.Bind<UniwebviewManager>("UniwebviewManager.DisableAutoRotate", &UniwebviewManager::DisableAutoRotate);

  using K = advertising::KelvanePlugin;
  const std::string k = "KelvanePlugin.";
  // Only the first entry names std::pair, and its type becomes that of the whole list, so each
  // field here must have the same type as useMyket. A field of another type needs another list or
  // a Bind of its own.
  for (auto [name, field] : {std::pair{"useMyket", &K::useMyket}, {"tapsellUse", &K::tapsellUse},
                             {"deemaUse", &K::deemaUse}, {"adiveryUse", &K::adiveryUse},
                             {"tapsellFullScreenBannerUse", &K::tapsellFullScreenBannerUse},
                             {"tapsellBannerUse", &K::tapsellBannerUse},
                             {"deemaFullScreenBannerUse", &K::deemaFullScreenBannerUse},
                             {"deemaBannerUse", &K::deemaBannerUse}, {"adiveryFullScreenUse", &K::adiveryFullScreenUse},
                             {"adiveryBannerUse", &K::adiveryBannerUse}, {"autoInterstitial", &K::autoInterstitial},
                             {"autoFullScreen", &K::autoFullScreen}, {"oneAfterAnother", &K::oneAfterAnother},
                             {"ourAdsBannerUse", &K::ourAdsBannerUse}, {"ourAdsIconUse", &K::ourAdsIconUse},
                             {"ourAdsFullScreenUse", &K::ourAdsFullScreenUse}})
    b.Bind<K>(k + name, field);
  // These fields share the type of tapsellAppKey. The scene fields are among them, so they are
  // bound in the same way as the keys and zone ids.
  for (auto [name, field] :
       {std::pair{"tapsellAppKey", &K::tapsellAppKey}, {"tapsellVideoZoneId", &K::tapsellVideoZoneId},
        {"tapsellFullScreenBannerZoneId", &K::tapsellFullScreenBannerZoneId},
        {"tapsellBannerZoneId", &K::tapsellBannerZoneId}, {"tapsellBannerScenes", &K::tapsellBannerScenes},
        {"deemaVideoPlacementId", &K::deemaVideoPlacementId},
        {"deemaFullScreenBannerPlacementId", &K::deemaFullScreenBannerPlacementId},
        {"deemaBannerPlacementId", &K::deemaBannerPlacementId}, {"deemaBannerScenes", &K::deemaBannerScenes},
        {"adiveryAppID", &K::adiveryAppID}, {"adiveryVideoKey", &K::adiveryVideoKey},
        {"adiveryFullScreenKey", &K::adiveryFullScreenKey}, {"adiveryBannerKey", &K::adiveryBannerKey},
        {"adiveryBannerScenes", &K::adiveryBannerScenes}, {"ourAdsBannerUrl", &K::ourAdsBannerUrl},
        {"ourAdsBannerScenes", &K::ourAdsBannerScenes}, {"ourAdsIconUrl", &K::ourAdsIconUrl},
        {"ourAdsIconScenes", &K::ourAdsIconScenes}, {"ourAdsFullScreenUrl", &K::ourAdsFullScreenUrl},
        {"adsWeightUrl", &K::adsWeightUrl}})
    b.Bind<K>(k + name, field);
  b.Bind<K>(k + "interstitialPerSceneNumber", &K::interstitialPerSceneNumber);
  b.Bind<K>(k + "fullScreenBannerRate", &K::fullScreenBannerRate);
  // The network's gravity enum: Top, Bottom, Left, Right, Center.
  constexpr std::array<std::string_view, 5> kGravities{"Top", "Bottom", "Left", "Right", "Center"};
  // Both gravity rows use the one list, so each accepts all five names; "center" is stored as 4 in
  // either field.
  BindEnumByName(b, k + "horizontalGravity", &K::horizontalGravity, kGravities);
  BindEnumByName(b, k + "verticalGravity", &K::verticalGravity, kGravities);
  // The last argument is a count, not the highest number: this row takes 0 to 8, the next one 0 or
  // 1. It must change together with the enum.
  BindEnumByNumber(b, k + "deemaBannerPosition", &K::deemaBannerPosition, 9);
  BindEnumByNumber(b, k + "adiveryBannerPosition", &K::adiveryBannerPosition, 2);

  using C = CrossAd::CrossAds;
  const std::string c = "CrossAds.";
  b.Bind<C>(c + "crossPromotionHost", &C::crossPromotionHost);
  b.Bind<C>(c + "PackageName", &C::PackageName);
  // The stored value follows from the order here: "Googleplay" gives 2 and "yandex" gives 4. A
  // name put in the middle would shift the markets after it.
  BindEnumByName(b, c + "Market", &C::Market,
                 std::array<std::string_view, 5>{"Bazaar", "Myket", "Googleplay", "gamedistribution", "yandex"});
  for (auto [name, field] : {std::pair{"BannerActive", &C::BannerActive}, {"IconActive", &C::IconActive},
                             {"VerticalActive", &C::VerticalActive}, {"HorizontalActive", &C::HorizontalActive},
                             {"QuadActive", &C::QuadActive}})
    b.Bind<C>(c + name, field);
  for (auto [name, field] :
       {std::pair{"BannerScenes", &C::BannerScenes}, {"IconScenes", &C::IconScenes},
        {"VerticalScenes", &C::VerticalScenes}, {"HorizontalScenes", &C::HorizontalScenes},
        {"QuadScenes", &C::QuadScenes}, {"BannerScenesName", &C::BannerScenesName},
        {"IconScenesName", &C::IconScenesName}, {"VerticalScenesName", &C::VerticalScenesName},
        {"HorizontalScenesName", &C::HorizontalScenesName}})
    b.Bind<C>(c + name, field);

  using V = advertising::VelmoraAdsController;
  // An element of banner_urls has no member pointer that Bind could take, so these two rows use a
  // setter. Each lambda copies i and keeps its own index: bannerUrlA writes element 0 and
  // bannerUrlB element 1. A value that is not a string changes nothing.
  for (size_t i = 0; i < 2; ++i)
    b.BindWith<V>(std::string("VelmoraAdsController.bannerUrl") + (i == 0 ? "A" : "B"),
                  [i](V& v, const boost::json::value& value) {
                    if (value.is_string()) v.banner_urls[i] = std::string(value.as_string());
                  });
  b.Bind<V>("VelmoraAdsController.velmoraSceneName", &V::velmoraSceneName);

  b.Bind<advertising::TvCrossAds>("TvCrossAds.BannerActive", &advertising::TvCrossAds::BannerActive);
  // LinkSubsystems lets TvVideoManager read this same field from the live TvCrossAds instance
  // whenever it asks, so a change to this setting also affects the mini TV.
  b.Bind<advertising::TvCrossAds>("TvCrossAds.BannerScenesName", &advertising::TvCrossAds::BannerScenesName);
}

}  // namespace storybook
