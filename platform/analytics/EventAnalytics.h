#pragma once
// The named-event analytics service: events with typed parameters, the screen-view and app-open events, and
// the dependency check that must pass before anything is sent.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;

  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int32_t v) : name(std::move(n)), value(int64_t{v}) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

// The status as its enumerator name ("Available", "UnavailableOther", ...).
std::string_view DependencyStatusText(DependencyStatus status);

class EventAnalytics {
 public:
  // Names the service gives its predefined events and parameters.
  static constexpr std::string_view kEventScreenView = "screen_view";
  static constexpr std::string_view kParameterScreenName = "screen_name";
  static constexpr std::string_view kEventAppOpen = "app_open";
  static constexpr std::string_view kParameterValue = "value";

  using DependencyCompletion = std::function<void(DependencyStatus)>;

  virtual ~EventAnalytics() = default;

  // Main thread. Checks (and where it can, fixes) what the service needs. `done` runs once, never inside
  // this call, and even if the service is dropped meanwhile; only an engine that stops first drops it
  // unrun. A phone SDK may answer on its own thread, so callers must accept any thread; the desktop
  // service answers on the main thread in a later frame.
  virtual void CheckAndFixDependencies(DependencyCompletion done) = 0;

  // Both are safe to call from any thread.
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace platform
