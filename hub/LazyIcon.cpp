#include "hub/LazyIcon.h"

#include <utility>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "hub/MainMenuController.h"

namespace velmora {

bool LazyIcon::Reached(const engine::Component& entry, int32_t index, bool reach, bool ready) {
  if (LoadsNow(index, reach) || !ready) return false;
  return WorldX(entry) < kReachX;
}

void LazyIcon::Request(engine::Component& entry, engine::Ref<engine::Image> image, std::string icon,
                       std::string fileName, IconFormat format) {
  image_ = std::move(image);
  icon_ = std::move(icon);
  fileName_ = std::move(fileName);
  format_ = format;
  Send(entry);
}

void LazyIcon::OnEnable(engine::Component& entry) {
  if (pending_) Send(entry);
}

void LazyIcon::Send(engine::Component& entry) {
  pending_ = !entry.gameObject()->activeInHierarchy();
  if (pending_) return;
  if (ShowCachedIcon(image_.get(), fileName_)) return;
  const MainMenuController* menu = MainMenuController::Instance.get().get();
  entry.StartRoutine(DownloadIcon(image_, IconUrl(menu ? menu->HostUrl : std::string(), icon_), fileName_, format_));
}

}  // namespace velmora
