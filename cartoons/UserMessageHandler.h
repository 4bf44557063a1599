#pragma once
// Server messages: fetches the app's message list once per run, picks at most one message by a fixed
// priority, remembers the one-time messages already handled ("MessageIds"), plays the voice and shows the
// popup in the scene `SceneName`. It also drives the gift popup that offers the gift cartoon. The first
// one created survives scene changes; a later copy removes its own object.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/fwd.hpp>

#include "cartoons/UserMessage.h"
#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class UserMessageHandler : public engine::Component {
 public:
  static engine::AppStatic<engine::Ref<UserMessageHandler>> Instance;

  // --- Settings ---
  int32_t appID = 0;
  std::string messagesHost;  // base address of the messages host
  std::string SceneName;     // where the popup and the voice may start by themselves
  engine::Ref<engine::GameObject> MessageUI;  // the popup root: "popup", "popup/BtnClose", ... under it
  engine::Ref<engine::GameObject> GiftUI;
  engine::Ref<engine::GameObject> GiftUIpopup;

  // --- State ---
  // The app's version text as a number; NaN when it is not a plain decimal (only rule 0 can match then).
  float version = 0;
  std::vector<UserMessage> UserMessagesList;
  std::string MessageIds;  // mirrors the stored "MessageIds"
  std::optional<UserMessage> userMessage_;
  bool MsgIsShow = false;
  bool SoundIsPlayed = false;

  // Shows the chosen message's popup, once per run.
  void ShowMessage();
  // Opens the app's page in the Bazaar store.
  void Update_();
  void ShowGiftVideo();
  // Hides the gift popup and opens the gift cartoon.
  void ShowVideo();
  void HideGiftVideo();
  // Gives the page its sound back and reports the closing; hiding the popup is the caller's.
  void CloseGiftPopup();

  engine::Routine loadMsg();
  // Reads the list into UserMessagesList; false (nothing appended) when an element cannot be read.
  bool GetData(const boost::json::value& json);
  void AnalyzeMsg();
  void SetMsg(UserMessage msg);
  engine::Routine GetAudioClip(UserMessage msg);
  // The class-wide form of the shared unescape step, for callers outside the handler; none in this app yet.
  static std::string DecodeEncodedNonAsciiCharacters(std::string_view text);

  engine::AudioSource* audioSource() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void MutePage(bool mute);
  bool InSceneName() const;
};
