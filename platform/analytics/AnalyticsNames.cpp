/*
 * Turns the analytics enums into fixed texts that match their enumerator names; the desktop
 * progression service writes three of them into its event lines. Each function returns a view of a
 * string literal, which stays valid for the whole run. The switches have no default case, so a
 * compiler can warn when a new enumerator is not handled.
 */
#include "platform/analytics/EventAnalytics.h"
#include "platform/analytics/ProgressionAnalytics.h"

namespace platform {

std::string_view DependencyStatusText(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, which then reads as unavailable and never as
  // "Available".
  return "UnavailableOther";
}

std::string_view ProgressionStatusText(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined: return "Undefined";
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // A value outside the enum, such as one cast from 99, gives the same text as Undefined, so the
  // two look alike in the log. The ad functions below do the same.
  return "Undefined";
}

std::string_view AdActionText(AdAction action) {
  switch (action) {
    case AdAction::Undefined: return "Undefined";
    case AdAction::Clicked: return "Clicked";
    case AdAction::Show: return "Show";
    case AdAction::FailedShow: return "FailedShow";
    case AdAction::RewardReceived: return "RewardReceived";
    case AdAction::Request: return "Request";
    case AdAction::Loaded: return "Loaded";
  }
  return "Undefined";
}

std::string_view AdTypeText(AdType type) {
  switch (type) {
    case AdType::Undefined: return "Undefined";
    case AdType::Video: return "Video";
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Playable: return "Playable";
    case AdType::Interstitial: return "Interstitial";
    case AdType::OfferWall: return "OfferWall";
    case AdType::Banner: return "Banner";
  }
  return "Undefined";
}

}  // namespace platform
