/*
 * Start loads the app version and the stored ids, then runs loadMsg, which fetches the list and
 * passes it through GetData, AnalyzeMsg and SetMsg. SetMsg records a one-time message, starts the
 * voice download and keeps the popup's message in userMessage_. Voice and popup can become ready
 * in either order, so GetAudioClip and ShowMessage both try to start the clip and share
 * SoundIsPlayed to start it once. The gift popup methods are independent of this path; they share
 * the page's mute state and the scale of the popup box.
 */
#include "cartoons/UserMessageHandler.h"

#include <boost/json.hpp>
#include <cmath>
#include <limits>

#include "appstate/Unescape.h"
#include "cartoons/CartoonEvents.h"
#include "cartoons/MessageRules.h"
#include "cartoons/UniwebviewManager.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "cartoons/Registrations.h"
#include "engine/scenefile/Registry.h"

engine::AppStatic<engine::Ref<UserMessageHandler>> UserMessageHandler::Instance;

namespace {

constexpr const char* kMessageIdsKey = "MessageIds";
constexpr const char* kStorePage = "bazaar://details?id=";
// The list is a few messages; a voice a few seconds of MPEG audio.
constexpr size_t kMaxListBytes = size_t{1} << 20;
constexpr size_t kMaxMessages = 1000;
constexpr size_t kMaxVoiceBytes = size_t{16} << 20;
constexpr int kTimeoutSeconds = 60;

engine::Vector3 Uniform(float s) { return {s, s, s}; }

engine::HttpOptions Download(engine::HttpDownload kind, size_t maxBytes) {
  engine::HttpOptions o;
  o.timeoutSeconds = kTimeoutSeconds;
  o.download = kind;
  o.maxBodyBytes = maxBytes;
  return o;
}

// An unset root and a path that is not found both log and give null, so callers must test the
// result.
engine::GameObject* Part(const engine::Ref<engine::GameObject>& root, std::string_view path) {
  engine::GameObject* r = root.get();
  engine::Transform* t = r ? r->transform().Find(path) : nullptr;
  if (!t) engine::Debug::LogWarning("Server message: no popup part \"" + std::string(path) + "\"");
  return t ? t->gameObject() : nullptr;
}

void SetLabel(engine::GameObject* part, const std::string& text) {
  // Null is accepted without a log line because Part has already reported the missing piece.
  if (!part) return;
  if (auto* label = part->GetComponent<engine::Text>()) {
    label->text = text;
    label->rightToLeft = true;
  } else {
    engine::Debug::LogWarning("Server message: \"" + part->name() + "\" has no text");
  }
}

}  // namespace

void UserMessageHandler::Awake() {
  UserMessageHandler* current = Instance.get().get();
  if (current && current != this) {
    // The copy goes during Awake, before its Start could fetch the list a second time. Its object
    // is destroyed by this call, so nothing of it may be touched before the return.
    engine::DestroyImmediate(gameObject());
    return;
  }
  Instance = engine::Ref<UserMessageHandler>(this);
  engine::DontDestroyOnLoad(gameObject());
  if (!gameObject()->GetComponent<engine::AudioSource>()) gameObject()->AddComponent<engine::AudioSource>();
}

void UserMessageHandler::Start() {
  const std::string text = platform::Services::system().VersionName();
  if (const auto parsed = message_rules::ParseAppVersion(text)) {
    version = *parsed;
  } else {
    // ==, <= and >= against NaN are all false. A fallback of 0 would instead satisfy every rule of
    // the kind "app version <= 5".
    version = std::numeric_limits<float>::quiet_NaN();
    engine::Debug::LogWarning("Server messages: the app version \"" + text.substr(0, 64) +
                              "\" is not a plain decimal number; only messages for all versions can match");
  }
  // Must be loaded before the routine starts: AnalyzeMsg chooses by it, and SetMsg extends it and
  // writes the whole string back, so starting from an empty one would lose the stored ids.
  MessageIds = engine::Prefs::GetString(kMessageIdsKey);
  UserMessagesList.clear();
  StartRoutine(loadMsg());
}

engine::AudioSource* UserMessageHandler::audioSource() const {
  return gameObject()->GetComponent<engine::AudioSource>();
}

std::string UserMessageHandler::DecodeEncodedNonAsciiCharacters(std::string_view text) {
  return velmora::DecodeEncodedNonAsciiCharacters(text);
}

engine::Routine UserMessageHandler::loadMsg() {
  const std::string url = messagesHost + "/manage/varnet/msg/" + std::to_string(appID);
  engine::HttpResult r = co_await engine::Http::Get(url, Download(engine::HttpDownload::Text, kMaxListBytes));
  if (!r.ok()) co_return;  // the request logged its failure
  const auto json = velmora::ParseResponseText(r.body);
  if (!json || !json->is_array()) {
    engine::Debug::LogWarning("Server messages: the list from " + url + " is not a JSON array");
    co_return;
  }
  // An empty list is a normal answer, so it ends here without a log line.
  if (json->get_array().empty()) co_return;
  if (GetData(*json)) AnalyzeMsg();
}

bool UserMessageHandler::GetData(const boost::json::value& json) {
  const boost::json::array* list = json.if_array();
  if (!list) return false;
  if (list->size() > kMaxMessages)
    engine::Debug::LogWarning("Server messages: only the first " + std::to_string(kMaxMessages) + " of " +
                              std::to_string(list->size()) + " messages are read");
  // Messages gather here first, so a failure halfway leaves UserMessagesList untouched. Of 1200
  // elements, indexes 0 to 999 are read: a malformed one at index 5 rejects the whole list, one at
  // index 1100 is not looked at.
  std::vector<UserMessage> read;
  for (size_t i = 0; i < list->size() && i < kMaxMessages; ++i) {
    auto m = UserMessage::FromJson((*list)[i]);
    if (!m) {
      engine::Debug::LogWarning("Server messages: message " + std::to_string(i) +
                                " cannot be read; no message is shown in this run");
      return false;
    }
    read.push_back(std::move(*m));
  }
  for (UserMessage& m : read) UserMessagesList.push_back(std::move(m));
  return true;
}

void UserMessageHandler::AnalyzeMsg() {
  // The optional holds an index, and its presence is what is tested, so index 0 is a valid choice.
  if (const auto chosen = message_rules::Choose(UserMessagesList, version, MessageIds))
    SetMsg(UserMessagesList[*chosen]);
}

void UserMessageHandler::SetMsg(UserMessage msg) {
  // A one-time message is recorded and saved as soon as it is chosen, before its voice is fetched
  // or its popup shown. It therefore counts as handled even if the download fails or the scene is
  // not reached in this run.
  if (!msg.is_repeat) {
    if (!MessageIds.empty() && message_rules::HoldsId(MessageIds, msg.id)) return;  // handled in an earlier run
    MessageIds = message_rules::WithId(MessageIds, msg.id);
    engine::Prefs::SetString(kMessageIdsKey, MessageIds);
    engine::Prefs::Save();
  }
  // Has to stay ahead of the popup branch, which moves msg away. Type 2 enters both branches.
  if (msg.msg_body_type == 1 || msg.msg_body_type == 2) StartRoutine(GetAudioClip(msg));
  if (msg.msg_body_type == 0 || msg.msg_body_type == 2) {
    userMessage_ = std::move(msg);
    // In any other scene the message waits in userMessage_ for a later call of ShowMessage.
    if (InSceneName()) ShowMessage();
  }
}

bool UserMessageHandler::InSceneName() const { return engine::SceneManager::GetActiveScene().name == SceneName; }

// The message is taken by value so that the coroutine owns it across the co_await; a reference to
// SetMsg's parameter would dangle once SetMsg had returned.
engine::Routine UserMessageHandler::GetAudioClip(UserMessage msg) {
  if (msg.msg_voice.empty()) {
    engine::Debug::LogWarning("Server message " + std::to_string(msg.id) + ": no voice file named");
    co_return;
  }
  // The name is one path segment, whatever it holds.
  const std::string url = messagesHost + "/storage/sound/" + engine::EncodePathSegment(msg.msg_voice);
  engine::HttpResult r = co_await engine::Http::Get(url, Download(engine::HttpDownload::AudioClip, kMaxVoiceBytes));
  // Looked up after the wait, since frames pass during the download and a pointer taken earlier
  // could be stale.
  engine::AudioSource* source = audioSource();
  if (!r.audioClip) {
    // A connection error gets no second line here, as the request logs that failure itself.
    if (r.kind != engine::HttpResultKind::ConnectionError)
      engine::Debug::LogWarning("Server message " + std::to_string(msg.id) + ": no playable voice at " + url);
    co_return;
  }
  if (!source) co_return;
  // The clip is kept even when it cannot start now. If the message also has a popup that is still
  // to be shown, ShowMessage finds the clip on the source and starts it.
  source->clip = r.audioClip;
  if (!SoundIsPlayed && InSceneName() && !source->isPlaying()) {
    SoundIsPlayed = true;
    source->Play();
  }
}

void UserMessageHandler::ShowMessage() {
  // With no message chosen yet this returns before MsgIsShow is set, so an early call does not use
  // up the one showing.
  if (MsgIsShow || !userMessage_) return;
  MsgIsShow = true;
  const UserMessage& m = *userMessage_;
  if (engine::GameObject* root = MessageUI.get()) root->SetActive(true);
  engine::GameObject* popup = Part(MessageUI, "popup");
  engine::GameObject* close = Part(MessageUI, "popup/BtnClose");
  engine::GameObject* update = Part(MessageUI, "popup/BtnUpdate");
  for (engine::GameObject* part : {popup, close, update})
    if (part) engine::Tweens::Scale(*part, Uniform(1), 0.5f);
  SetLabel(Part(MessageUI, "popup/title"), m.title);
  SetLabel(Part(MessageUI, "popup/text"), m.msg_txt);
  // The close button stays in place and only stops responding, whereas the update button below is
  // switched off as a whole object.
  if (m.is_force && close) {
    if (auto* button = close->GetComponent<engine::Button>()) button->interactable = false;
  }
  if (!m.is_update && update) update->SetActive(false);

  engine::AudioSource* source = audioSource();
  // The clip test matters: setting SoundIsPlayed with no clip yet would keep GetAudioClip from
  // starting the voice when it arrives.
  if (source && source->clip && !SoundIsPlayed && !source->isPlaying()) {
    SoundIsPlayed = true;
    source->Play();
  }
}

void UserMessageHandler::Update_() {
  platform::SystemService& system = platform::Services::system();
  system.OpenURL(kStorePage + system.PackageId());
}

void UserMessageHandler::MutePage(bool mute) {
  // Found by name on each call, so the object is the one present now; without it nothing is muted
  // or unmuted.
  engine::GameObject* page = engine::GameObject::Find("GameManager");
  if (!page) return;
  for (engine::AudioSource* s : page->GetComponents<engine::AudioSource>()) s->mute = mute;
}

void UserMessageHandler::ShowGiftVideo() {
  MutePage(true);
  if (engine::GameObject* ui = GiftUI.get()) ui->SetActive(true);
  engine::GameObject* box = GiftUIpopup.get();
  if (!box) return;
  // A tween left from an earlier opening would go on changing the scale that is set to 0 next.
  engine::Tweens::Kill(*box);
  box->transform().SetLocalScale(Uniform(0));
  // The completion runs in a later frame, when the box may be gone. The Ref is asked again then,
  // where a raw pointer could dangle.
  engine::Ref<engine::GameObject> target(box);
  // The box grows past its size to 1.2 in 0.2 s, then settles at 1 in another 0.1 s, about 0.3 s
  // in all.
  engine::Tweens::Scale(*box, Uniform(1.2f), 0.2f).OnComplete([target] {
    if (engine::GameObject* b = target.get()) engine::Tweens::Scale(*b, Uniform(1), 0.1f);
  });
}

void UserMessageHandler::HideGiftVideo() {
  MutePage(false);
  if (engine::GameObject* ui = GiftUI.get()) ui->SetActive(false);
  if (engine::GameObject* box = GiftUIpopup.get()) {
    // Without this, an opening still under way would scale the hidden box up again.
    engine::Tweens::Kill(*box);
    box->transform().SetLocalScale(Uniform(0));
  }
}

void UserMessageHandler::CloseGiftPopup() {
  MutePage(false);
  // The scene's name is part of the event: in a scene called "Main" it is "RWD_Main_ClosePopup".
  cartoon_events::Send("RWD_" + engine::SceneManager::GetActiveScene().name + "_ClosePopup");
}

// The mute set by ShowGiftVideo is left on here; HideGiftVideo and CloseGiftPopup are the methods
// that lift it. With no UniwebviewManager present, the popup just closes.
void UserMessageHandler::ShowVideo() {
  if (engine::GameObject* ui = GiftUI.get()) ui->SetActive(false);
  if (engine::GameObject* box = GiftUIpopup.get()) {
    engine::Tweens::Kill(*box);
    box->transform().SetLocalScale(Uniform(0));
  }
  if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get()) cartoons->showRewardVideo();
}

// The registry is given the quoted names, so a member can be renamed in C++ as long as its string
// stays the same. Run state such as MessageIds and MsgIsShow is not registered.
void RegisterUserMessageHandler(engine::scenefile::Registry& r) {
  using H = UserMessageHandler;
  r.Register<H>("UserMessageHandler")
      .Field("appID", &H::appID)
      .Field("messagesHost", &H::messagesHost)
      .Field("SceneName", &H::SceneName)
      .Field("MessageUI", &H::MessageUI)
      .Field("GiftUI", &H::GiftUI)
      .Field("GiftUIpopup", &H::GiftUIpopup)
      .Method("ShowMessage", &H::ShowMessage)
      .Method("Update_", &H::Update_)
      .Method("ShowGiftVideo", &H::ShowGiftVideo)
      .Method("ShowVideo", &H::ShowVideo)
      .Method("HideGiftVideo", &H::HideGiftVideo)
      .Method("CloseGiftPopup", &H::CloseGiftPopup);
}
