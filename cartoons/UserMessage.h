#pragma once
// One server message: a popup and/or a voice, aimed at app versions by a rule.
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <optional>
#include <string>

struct UserMessage {
  int32_t id = 0;
  bool is_repeat = false;  // repeatable: never recorded as shown
  // 0 all versions, 1 exactly `version`, 2 app version <= `version`, 3 app version >= `version`.
  int32_t version_show_type = 0;
  int32_t version = 0;
  bool is_force = false;  // no close button
  bool is_update = false;
  // 0 popup only, 1 voice only, 2 popup and voice; other values nothing.
  int32_t msg_body_type = 0;
  std::string title;
  std::string msg_txt;
  std::string msg_voice;  // file name of the voice on the messages host

  // One element of the message list; std::nullopt (and a log line) when a key is missing or its value is
  // not of its kind (integers and flags JSON numbers, texts JSON strings) or a text is over its limit.
  // Each backslash + 'n' of "msg_txt" becomes a line break ("\r\n").
  static std::optional<UserMessage> FromJson(const boost::json::value& json);
};
