/*
 * Keeps one slot per service and fills an empty one with a desktop default when its getter is
 * first called; a setter replaces the slot, and null empties it again. Two groups share something
 * behind their slots: both analytics defaults write through one log, and the three ad networks
 * come from one simulated set unless installed singly. The system service is also wrapped when a
 * parental gate is set, and that wrapper has to follow changes to either of its two parts.
 */
#include "platform/Services.h"

#include "engine/Engine.h"
#include "engine/core/AppStatic.h"
#include "platform/adnetworks/SimulatedAdNetworks.h"
#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/DesktopEventAnalytics.h"
#include "platform/analytics/DesktopProgressionAnalytics.h"
#include "platform/browser/DesktopBrowser.h"
#include "platform/gate/GatedSystem.h"
#include "platform/gate/ParentalGate.h"
#include "platform/system/DesktopSystem.h"
#include "platform/toast/DesktopToast.h"
#include "platform/webview/DesktopWebView.h"

namespace platform {
namespace {
engine::AppStatic<std::shared_ptr<SystemService>> g_system;
engine::AppStatic<std::shared_ptr<ToastService>> g_toast;
engine::AppStatic<std::shared_ptr<WebViewService>> g_webView;
engine::AppStatic<std::shared_ptr<EventAnalytics>> g_eventAnalytics;
engine::AppStatic<std::shared_ptr<ProgressionAnalytics>> g_progressionAnalytics;
engine::AppStatic<std::shared_ptr<AnalyticsEventLog>> g_analyticsLog;
engine::AppStatic<std::shared_ptr<InAppBrowser>> g_browser;
engine::AppStatic<std::shared_ptr<TapsellSdk>> g_tapsell;
engine::AppStatic<std::shared_ptr<DeemaSdk>> g_deema;
engine::AppStatic<std::shared_ptr<AdiverySdk>> g_adivery;
engine::AppStatic<std::shared_ptr<SimulatedAdNetworks>> g_simulatedAds;
engine::AppStatic<std::shared_ptr<ParentalGate>> g_gate;
engine::AppStatic<std::shared_ptr<GatedSystem>> g_gatedSystem;  // g_system behind g_gate

// The default set, made once per run for whichever network is asked for first.
SimulatedAdNetworks& DefaultAds() {
  if (!g_simulatedAds.get()) g_simulatedAds = std::make_shared<SimulatedAdNetworks>();
  return *g_simulatedAds.get();
}

// Both desktop analytics services share one file.
std::shared_ptr<AnalyticsEventLog> AnalyticsLog() {
  if (!g_analyticsLog.get()) {
    // The path is settled when the log is made. With no engine running it is the relative
    // "data/analytics.jsonl", and an engine that appears while this log is held doesn't move it.
    const engine::Engine* e = engine::Engine::TryCurrent();
    const std::filesystem::path folder = e ? e->dataFolder() : std::filesystem::path("data");
    g_analyticsLog = std::make_shared<AnalyticsEventLog>(folder / "analytics.jsonl");
  }
  return g_analyticsLog.get();
}
}  // namespace

SystemService& Services::system() {
  if (!g_system.get()) g_system = std::make_shared<DesktopSystem>();
  if (!g_gate.get()) return *g_system.get();
  // SetSystem leaves the old wrapper in place, so the wrapper's inner service is compared with the
  // current one and a mismatch builds a new one. A reference from an earlier call must not be kept
  // across such a change, because the old wrapper is released here.
  if (!g_gatedSystem.get() || g_gatedSystem.get()->inner() != g_system.get())
    g_gatedSystem = std::make_shared<GatedSystem>(g_system.get(), g_gate.get());
  return *g_gatedSystem.get();
}

ParentalGate* Services::parentalGate() { return g_gate.get().get(); }

void Services::SetParentalGate(std::shared_ptr<ParentalGate> gate) {
  g_gate = std::move(gate);
  // The check in system() compares only the inner service and would miss a new gate, so the
  // wrapper is dropped here.
  g_gatedSystem = nullptr;
}

ToastService& Services::toast() {
  if (!g_toast.get()) g_toast = std::make_shared<DesktopToast>();
  return *g_toast.get();
}

WebViewService& Services::webView() {
  if (!g_webView.get()) g_webView = std::make_shared<DesktopWebViewService>();
  return *g_webView.get();
}

EventAnalytics& Services::eventAnalytics() { return *eventAnalyticsShared(); }

std::shared_ptr<EventAnalytics> Services::eventAnalyticsShared() {
  if (!g_eventAnalytics.get()) g_eventAnalytics = std::make_shared<DesktopEventAnalytics>(AnalyticsLog());
  return g_eventAnalytics.get();
}

ProgressionAnalytics& Services::progressionAnalytics() {
  if (!g_progressionAnalytics.get())
    g_progressionAnalytics = std::make_shared<DesktopProgressionAnalytics>(AnalyticsLog());
  return *g_progressionAnalytics.get();
}

std::shared_ptr<TapsellSdk> Services::tapsell() {
  // The slot takes the network from the set, and from then on simulatedAdNetworks() compares the
  // two to tell whether the set is still in use.
  if (!g_tapsell.get()) g_tapsell = DefaultAds().tapsell();
  return g_tapsell.get();
}

std::shared_ptr<DeemaSdk> Services::deema() {
  if (!g_deema.get()) g_deema = DefaultAds().deema();
  return g_deema.get();
}

std::shared_ptr<AdiverySdk> Services::adivery() {
  if (!g_adivery.get()) g_adivery = DefaultAds().adivery();
  return g_adivery.get();
}

// An empty slot counts as agreeing with the set, since its getter would fill it from there. So
// with nothing installed this makes the set and returns it, while a hand-installed Tapsell beside
// two empty slots gives null.
std::shared_ptr<SimulatedAdNetworks> Services::simulatedAdNetworks() {
  const auto& t = g_tapsell.get();
  const auto& d = g_deema.get();
  const auto& a = g_adivery.get();
  // Returns before DefaultAds() so that a mere query doesn't create a set nobody uses.
  if (!g_simulatedAds.get() && (t || d || a)) return nullptr;  // networks set by hand
  SimulatedAdNetworks& sim = DefaultAds();
  // Only while every network in use comes from the set.
  if ((t && t != sim.tapsell()) || (d && d != sim.deema()) || (a && a != sim.adivery())) return nullptr;
  return g_simulatedAds.get();
}

// Overwrites all three slots, including networks installed singly before. Null empties them and
// the set, so the next network asked for starts a fresh set.
void Services::SetSimulatedAdNetworks(std::shared_ptr<SimulatedAdNetworks> networks) {
  g_simulatedAds = networks;
  g_tapsell = networks ? networks->tapsell() : nullptr;
  g_deema = networks ? networks->deema() : nullptr;
  g_adivery = networks ? networks->adivery() : nullptr;
}

// These three change one slot and leave the set alone; after null, the getter takes that network
// from the set again.
void Services::SetTapsell(std::shared_ptr<TapsellSdk> sdk) { g_tapsell = std::move(sdk); }
void Services::SetDeema(std::shared_ptr<DeemaSdk> sdk) { g_deema = std::move(sdk); }
void Services::SetAdivery(std::shared_ptr<AdiverySdk> sdk) { g_adivery = std::move(sdk); }

InAppBrowser& Services::browser() {
  if (!g_browser.get()) g_browser = std::make_shared<DesktopBrowser>();
  return *g_browser.get();
}

// No wrapper is touched here; system() notices the new service on its next call.
void Services::SetSystem(std::shared_ptr<SystemService> service) { g_system = std::move(service); }
void Services::SetToast(std::shared_ptr<ToastService> service) { g_toast = std::move(service); }
void Services::SetWebView(std::shared_ptr<WebViewService> service) { g_webView = std::move(service); }
// The shared log stays, so a default made again after null writes through the same log object as
// the progression service.
void Services::SetEventAnalytics(std::shared_ptr<EventAnalytics> service) { g_eventAnalytics = std::move(service); }
void Services::SetProgressionAnalytics(std::shared_ptr<ProgressionAnalytics> service) {
  g_progressionAnalytics = std::move(service);
}
void Services::SetBrowser(std::shared_ptr<InAppBrowser> service) { g_browser = std::move(service); }

}  // namespace platform
