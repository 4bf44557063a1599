#include "platform/Services.h"

#include "engine/core/AppStatic.h"
#include "platform/system/DesktopSystem.h"
#include "platform/toast/DesktopToast.h"

namespace platform {
namespace {
engine::AppStatic<std::shared_ptr<SystemService>> g_system;
engine::AppStatic<std::shared_ptr<ToastService>> g_toast;
}  // namespace

SystemService& Services::system() {
  if (!g_system.get()) g_system = std::make_shared<DesktopSystem>();
  return *g_system.get();
}

ToastService& Services::toast() {
  if (!g_toast.get()) g_toast = std::make_shared<DesktopToast>();
  return *g_toast.get();
}

void Services::SetSystem(std::shared_ptr<SystemService> service) { g_system = std::move(service); }
void Services::SetToast(std::shared_ptr<ToastService> service) { g_toast = std::move(service); }

}  // namespace platform
