#pragma once
// Where the app reaches the platform services of this run. The player or a test installs them; otherwise a
// desktop default is made on first use. Everything installed is dropped when the next engine starts.
// Main thread only.
#include <memory>

#include "platform/adnetworks/AdiverySdk.h"
#include "platform/adnetworks/DeemaSdk.h"
#include "platform/adnetworks/TapsellSdk.h"
#include "platform/analytics/EventAnalytics.h"
#include "platform/analytics/ProgressionAnalytics.h"
#include "platform/browser/InAppBrowser.h"
#include "platform/system/SystemService.h"
#include "platform/toast/ToastService.h"
#include "platform/webview/WebView.h"

namespace platform {

class ParentalGate;
class SimulatedAdNetworks;

class Services {
 public:
  // With a parental gate installed, the service's OpenURL asks the gate first: every way out of the app
  // passes here, and so through the gate.
  static SystemService& system();
  // The gate in use, or null when it is off.
  static ParentalGate* parentalGate();
  static ToastService& toast();
  // The desktop default is a stand-in that fetches no page (DesktopWebView).
  static WebViewService& webView();
  // The desktop defaults of both write to "analytics.jsonl" in the data folder.
  static EventAnalytics& eventAnalytics();
  static ProgressionAnalytics& progressionAnalytics();
  // The same event service, shared: for a holder that must stay valid after the service is replaced.
  static std::shared_ptr<EventAnalytics> eventAnalyticsShared();
  static InAppBrowser& browser();

  // The three ad networks; the desktop default is one set of simulated networks. Shared, because the
  // adapters holding them may outlive a replacement.
  static std::shared_ptr<TapsellSdk> tapsell();
  static std::shared_ptr<DeemaSdk> deema();
  static std::shared_ptr<AdiverySdk> adivery();
  // The simulated networks in use (what the window draws), or null when others were installed.
  static std::shared_ptr<SimulatedAdNetworks> simulatedAdNetworks();

  // nullptr goes back to the desktop default.
  static void SetSystem(std::shared_ptr<SystemService> service);
  static void SetToast(std::shared_ptr<ToastService> service);
  static void SetWebView(std::shared_ptr<WebViewService> service);
  static void SetEventAnalytics(std::shared_ptr<EventAnalytics> service);
  static void SetProgressionAnalytics(std::shared_ptr<ProgressionAnalytics> service);
  // Installs all three networks of the set.
  static void SetSimulatedAdNetworks(std::shared_ptr<SimulatedAdNetworks> networks);
  static void SetTapsell(std::shared_ptr<TapsellSdk> sdk);
  static void SetDeema(std::shared_ptr<DeemaSdk> sdk);
  static void SetAdivery(std::shared_ptr<AdiverySdk> sdk);
  static void SetBrowser(std::shared_ptr<InAppBrowser> service);
  // nullptr: no gate (addresses open at once).
  static void SetParentalGate(std::shared_ptr<ParentalGate> gate);
};

}  // namespace platform
