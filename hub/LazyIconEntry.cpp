#include "hub/LazyIconEntry.h"

#include "appstate/ValuesPasser.h"
#include "hub/GameplayController.h"
#include "hub/Manager.h"

namespace velmora {

void LazyIconEntry::Awake() {
  Invoke(LazyIcon::kReadySeconds, [this] { ready = true; });
}

void LazyIconEntry::Update() {
  if (!LazyIcon::Reached(*this, index, reach, ready)) return;
  reach = true;
  Show();
}

void LazyIconEntry::OpenPage() const {
  const ValuesPasser* values = ValuesPasser::Instance.get().get();
  if (GameplayController* runner = Manager::Runner()) runner->OpenHtmlGame(url + (values ? values->Campain : ""));
}

void LazyIconEntry::RequestIcon(const std::string& kind, const std::string& icon) {
  if (LazyIcon::LoadsNow(index, reach)) IconEntry::RequestIcon(kind, icon);
}

}  // namespace velmora
