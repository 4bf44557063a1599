#pragma once
// Where the app reaches the platform services of this run. The player or a test installs them; otherwise a
// desktop default is made on first use. Everything installed is dropped when the next engine starts.
// Main thread only.
#include <memory>

#include "platform/analytics/EventAnalytics.h"
#include "platform/analytics/ProgressionAnalytics.h"
#include "platform/browser/InAppBrowser.h"
#include "platform/system/SystemService.h"
#include "platform/toast/ToastService.h"

namespace platform {

class Services {
 public:
  static SystemService& system();
  static ToastService& toast();
  // The desktop defaults of both write to "analytics.jsonl" in the data folder.
  static EventAnalytics& eventAnalytics();
  static ProgressionAnalytics& progressionAnalytics();
  // The same event service, shared: for a holder that must stay valid after the service is replaced.
  static std::shared_ptr<EventAnalytics> eventAnalyticsShared();
  static InAppBrowser& browser();

  // nullptr goes back to the desktop default.
  static void SetSystem(std::shared_ptr<SystemService> service);
  static void SetToast(std::shared_ptr<ToastService> service);
  static void SetEventAnalytics(std::shared_ptr<EventAnalytics> service);
  static void SetProgressionAnalytics(std::shared_ptr<ProgressionAnalytics> service);
  static void SetBrowser(std::shared_ptr<InAppBrowser> service);
};

}  // namespace platform
