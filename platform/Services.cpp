#include "platform/Services.h"

#include "engine/Engine.h"
#include "engine/core/AppStatic.h"
#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/DesktopEventAnalytics.h"
#include "platform/analytics/DesktopProgressionAnalytics.h"
#include "platform/browser/DesktopBrowser.h"
#include "platform/system/DesktopSystem.h"
#include "platform/toast/DesktopToast.h"

namespace platform {
namespace {
engine::AppStatic<std::shared_ptr<SystemService>> g_system;
engine::AppStatic<std::shared_ptr<ToastService>> g_toast;
engine::AppStatic<std::shared_ptr<EventAnalytics>> g_eventAnalytics;
engine::AppStatic<std::shared_ptr<ProgressionAnalytics>> g_progressionAnalytics;
engine::AppStatic<std::shared_ptr<AnalyticsEventLog>> g_analyticsLog;
engine::AppStatic<std::shared_ptr<InAppBrowser>> g_browser;

// Both desktop analytics services share one file.
std::shared_ptr<AnalyticsEventLog> AnalyticsLog() {
  if (!g_analyticsLog.get()) {
    const engine::Engine* e = engine::Engine::TryCurrent();
    const std::filesystem::path folder = e ? e->dataFolder() : std::filesystem::path("data");
    g_analyticsLog = std::make_shared<AnalyticsEventLog>(folder / "analytics.jsonl");
  }
  return g_analyticsLog.get();
}
}  // namespace

SystemService& Services::system() {
  if (!g_system.get()) g_system = std::make_shared<DesktopSystem>();
  return *g_system.get();
}

ToastService& Services::toast() {
  if (!g_toast.get()) g_toast = std::make_shared<DesktopToast>();
  return *g_toast.get();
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

InAppBrowser& Services::browser() {
  if (!g_browser.get()) g_browser = std::make_shared<DesktopBrowser>();
  return *g_browser.get();
}

void Services::SetSystem(std::shared_ptr<SystemService> service) { g_system = std::move(service); }
void Services::SetToast(std::shared_ptr<ToastService> service) { g_toast = std::move(service); }
void Services::SetEventAnalytics(std::shared_ptr<EventAnalytics> service) { g_eventAnalytics = std::move(service); }
void Services::SetProgressionAnalytics(std::shared_ptr<ProgressionAnalytics> service) {
  g_progressionAnalytics = std::move(service);
}
void Services::SetBrowser(std::shared_ptr<InAppBrowser> service) { g_browser = std::move(service); }

}  // namespace platform
