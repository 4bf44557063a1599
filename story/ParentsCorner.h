#pragma once
// The parents' corner, behind the parental gate, on the start menu and the pause menu: narration, sound
// effects and music, each on or off with its own volume (saved in prefs, applied at once), a privacy notice
// naming what the app sends to which host (the hosts come from the settings), and the app's version.
// Its panel's rows are found by name under `panel`: "Narration", "Effects", "Music", each with a "State" text;
// "Privacy" and "Version" texts.
#include <cstdint>
#include <string>

#include "engine/media/AudioChannel.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

class ParentsCorner : public engine::Component {
 public:
  // --- Settings: the hosts the privacy notice names ---
  std::string toonsHost;
  std::string messagesHost;
  std::string hubHost;
  std::string backendHost;
  std::string adsHost;
  std::string crossPromotionHost;
  std::string ownAdsHost;

  engine::Ref<engine::GameObject> panel;  // hidden until a grown-up passes the gate

  // Asks the gate (when it is on), then shows the panel.
  void Open();
  void Close();
  // `channel`: 0 effects, 1 narration, 2 music (AudioChannel's order).
  void Toggle(std::int32_t channel);
  void Louder(std::int32_t channel);
  void Quieter(std::int32_t channel);

  // The saved levels into the audio channels; the app calls it once a run starts.
  static void ApplySaved();
  static std::string PrivacyNotice(const ParentsCorner& hosts);
  static constexpr float kVolumeStep = 0.2f;

 protected:
  void Awake() override;
  // The back key closes the open corner.
  void Update() override;

 private:
  void Change(std::int32_t channel, bool toggle, float volumeBy);
  void Show();
  void Refresh();
};
