// The server message list, as the message handler reads the answer: parsed, then each element read into a
// message; a list that reads is then matched against the app's version as the handler does.
#include <boost/json/value.hpp>

#include "appstate/Unescape.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/object/GameObject.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// One handler for the process; no frame runs, so it never starts its own download.
UserMessageHandler& Handler() {
  static UserMessageHandler* handler = [] {
    fuzz::FuzzEngine();
    return engine::GameObject::Create("MessageHandler")->AddComponent<UserMessageHandler>();
  }();
  return *handler;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  UserMessageHandler& handler = Handler();
  handler.UserMessagesList.clear();
  std::shared_ptr<const boost::json::value> json = velmora::ParseResponseText(fuzz::AsText(data, size));
  if (!json || !json->is_array() || json->get_array().empty()) return 0;
  handler.GetData(*json);
  return 0;
}
