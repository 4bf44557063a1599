/*
 * Header-only helpers for message tests. MessageSpec values pass through MessageJson and ListJson
 * to become the text of an answer, and MakePopup builds a hidden popup and hands back pointers to
 * its parts.
 */
#pragma once
// Message lists as the messages host writes them, and the popup's object tree.
#include <fstream>
#include <iterator>
#include <string>

#include "cartoons/UserMessageHandler.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace cartoons_test {

// The defaults describe a one-time, unforced message that fits any app version, so a test names
// only what it changes. Flags are numbers because they are written as 0 or 1.
struct MessageSpec {
  int id = 12;
  int repeat = 0;
  int rule = 0;
  int version = 0;
  int force = 0;
  int update = 0;
  int body = 0;
  std::string title = "Hello";
  std::string text = "Text";  // JSON string content, escapes as written
  std::string voice = "";
};

// Strings are inserted unescaped: a quote or backslash in title, text or voice must already be
// written as a JSON escape, or the result will not parse.
inline std::string MessageJson(const MessageSpec& m) {
  return "{\"id\":" + std::to_string(m.id) + ",\"is_repeat\":" + std::to_string(m.repeat) +
         ",\"version_show_type\":" + std::to_string(m.rule) + ",\"version\":" + std::to_string(m.version) +
         ",\"is_force\":" + std::to_string(m.force) + ",\"is_update\":" + std::to_string(m.update) +
         ",\"msg_body_type\":" + std::to_string(m.body) + ",\"title\":\"" + m.title + "\",\"msg_txt\":\"" + m.text +
         "\",\"msg_voice\":\"" + m.voice + "\"}";
}

inline std::string ListJson(std::initializer_list<MessageSpec> messages) {
  std::string out = "[";
  // The text is one character long, just "[", only before the first message; from the second on a
  // comma goes in front.
  for (const MessageSpec& m : messages) out += (out.size() > 1 ? "," : "") + MessageJson(m);
  return out + "]";
}

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string, not
// an error.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The popup: MessageUI (hidden) / popup (scale 0) / BtnClose, BtnUpdate (buttons), title, text (labels).
struct Popup {
  engine::GameObject* root = nullptr;
  engine::GameObject* popup = nullptr;
  engine::GameObject* close = nullptr;
  engine::GameObject* update = nullptr;
  engine::Text* title = nullptr;
  engine::Text* text = nullptr;
};

inline engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
  engine::GameObject* o = engine::GameObject::Create(name);
  o->transform().SetParent(&parent.transform(), false);
  return o;
}

// The labels keep their own scale but sit under the popup, whose scale of 0 hides them too. The
// returned pointers do not own the objects.
inline Popup MakePopup(engine::GameObject& parent) {
  Popup p;
  p.root = Child(parent, "MessageUI");
  p.popup = Child(*p.root, "popup");
  p.close = Child(*p.popup, "BtnClose");
  p.close->AddComponent<engine::Button>();
  p.update = Child(*p.popup, "BtnUpdate");
  p.update->AddComponent<engine::Button>();
  p.title = Child(*p.popup, "title")->AddComponent<engine::Text>();
  p.text = Child(*p.popup, "text")->AddComponent<engine::Text>();
  for (engine::GameObject* o : {p.popup, p.close, p.update}) o->transform().SetLocalScale({0, 0, 0});
  p.root->SetActive(false);
  return p;
}

}  // namespace cartoons_test
