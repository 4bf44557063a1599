// The cartoon list and the mini TV list, as the cartoon manager reads the toons host's answers: parsed, an
// object with members, then read into addresses and TV entries.
#include <boost/json/value.hpp>

#include "appstate/Unescape.h"
#include "cartoons/UniwebviewManager.h"
#include "engine/object/GameObject.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// One manager for the process; no frame runs, so it never starts its own downloads.
UniwebviewManager& Manager() {
  static UniwebviewManager* manager = [] {
    fuzz::FuzzEngine();
    return engine::GameObject::Create("Uniwebview")->AddComponent<UniwebviewManager>();
  }();
  return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  UniwebviewManager& manager = Manager();
  manager.toonslist.clear();
  manager.tvtoonslist.clear();
  std::shared_ptr<const boost::json::value> json = velmora::ParseResponseText(fuzz::AsText(data, size));
  if (!json || !json->is_object() || json->get_object().empty()) return 0;
  manager.GetData(*json);
  manager.GetTvData(*json);
  return 0;
}
