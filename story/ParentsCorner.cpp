/*
 * Keeps three sound channels, their saved prefs and the panel's texts in step. The first Awake of
 * a run loads the prefs into the audio channels; from then on the channels hold the current
 * levels. Toggle, Louder and Quieter all go through Change, which updates the channel, saves what
 * it reads back and redraws the rows. Opening the panel passes through the parental gate when
 * there is one, and Show then fills in the texts.
 */
#include "story/ParentsCorner.h"

#include <cmath>

#include "engine/core/AppStatic.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scenefile/Registry.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "platform/gate/GateChallenge.h"
#include "platform/gate/ParentalGate.h"
#include "story/Registrations.h"

namespace {

using engine::AudioChannel;
// Outlives the component, so the corner of a later scene does not load the prefs again.
engine::AppStatic<bool> g_applied(false);

struct ChannelInfo {
  AudioChannel channel;
  const char* row;        // the panel's row object
  const char* prefsName;  // "sound.<name>.on" and "sound.<name>.volume"
};
// The position in this table is the channel number that buttons pass: 0 effects, 1 narration, 2
// music. Reordering it would rewire them, and a changed prefsName would lose the saved levels.
constexpr ChannelInfo kChannels[] = {{AudioChannel::Effects, "Effects", "effects"},
                                     {AudioChannel::Narration, "Narration", "narration"},
                                     {AudioChannel::Music, "Music", "music"}};

// Gives null for a number outside the table, which Change reports and ignores.
const ChannelInfo* Info(std::int32_t channel) {
  if (channel < 0 || channel >= static_cast<std::int32_t>(std::size(kChannels))) return nullptr;
  return &kChannels[channel];
}

std::string OnKey(const ChannelInfo& c) { return std::string("sound.") + c.prefsName + ".on"; }
std::string VolumeKey(const ChannelInfo& c) { return std::string("sound.") + c.prefsName + ".volume"; }

// The path leads through child names, such as "Music/State". A missing root, child or Text
// component gives null, so a panel may leave parts out.
engine::Text* TextAt(engine::GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  engine::Transform* t = root->transform().Find(path);
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void ParentsCorner::ApplySaved() {
  // Set here as well as in Awake, so a direct call before the first corner wakes also counts as
  // the run's load.
  g_applied = true;
  std::string said;
  for (const ChannelInfo& c : kChannels) {
    engine::ChannelLevel level;
    // A first run has no prefs yet and starts with each channel on at full volume.
    level.on = engine::Prefs::GetInt(OnKey(c), 1) != 0;
    const float volume = engine::Prefs::GetFloat(VolumeKey(c), 1.0f);
    // A stored NaN or infinity would spoil the later arithmetic on the volume, so it reads as
    // full.
    level.volume = std::isfinite(volume) ? volume : 1.0f;
    engine::AudioChannels::Set(c.channel, level);
    // Read back so that the log tells what the channel holds, not what was asked for.
    level = engine::AudioChannels::Get(c.channel);
    said += std::string(said.empty() ? "" : ", ") + c.prefsName + (level.on ? " on " : " off ") +
            std::to_string(std::lround(level.volume * 100)) + "%";
  }
  engine::Debug::Log("Sound levels: " + said);
}

void ParentsCorner::Awake() {
  // Once a run: the levels then live in the audio channels, where the corner changes them.
  if (!g_applied.get()) {
    g_applied = true;
    ApplySaved();
  }
}

void ParentsCorner::Update() {
  engine::GameObject* p = panel.get();
  if (p && p->activeSelf() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}

void ParentsCorner::Open() {
  platform::ParentalGate* gate = platform::Services::parentalGate();
  if (!gate) {
    Show();
    return;
  }
  // The answer comes through a callback, and the scene may have changed by then; the Ref turns a
  // late one into nothing.
  engine::Ref<ParentsCorner> self(this);
  gate->Ask("the parents' corner", [self](const std::string&) {
    if (ParentsCorner* corner = self.get()) corner->Show();
  });
}

void ParentsCorner::Show() {
  engine::GameObject* p = panel.get();
  if (!p) return;
  p->SetActive(true);
  if (engine::Text* privacy = TextAt(p, "Privacy")) privacy->text = PrivacyNotice(*this);
  if (engine::Text* version = TextAt(p, "Version"))
    version->text = "نسخه‌ی برنامه: " + platform::Services::system().VersionName();
  // Levels can have changed while the panel was hidden, so the rows are redrawn at each showing.
  Refresh();
}

void ParentsCorner::Close() {
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

// A toggle passes a volume change of 0, and the two volume buttons leave the on/off state alone.
void ParentsCorner::Toggle(std::int32_t channel) { Change(channel, true, 0); }
void ParentsCorner::Louder(std::int32_t channel) { Change(channel, false, kVolumeStep); }
void ParentsCorner::Quieter(std::int32_t channel) { Change(channel, false, -kVolumeStep); }

void ParentsCorner::Change(std::int32_t channel, bool toggle, float volumeBy) {
  const ChannelInfo* c = Info(channel);
  if (!c) {
    engine::Debug::LogWarning("Parents' corner: no sound channel " + std::to_string(channel));
    return;
  }
  engine::ChannelLevel level = engine::AudioChannels::Get(c->channel);
  // The volume survives switching off and on, apart from the rounding below, which a toggle goes
  // through too. If the step were 0.1, a volume of 0.73 would become 0.7 on a toggle and 0.8 on
  // Louder.
  if (toggle) level.on = !level.on;
  // Whole steps, so repeated presses land on the same values.
  level.volume = std::round((level.volume + volumeBy) / kVolumeStep) * kVolumeStep;
  engine::AudioChannels::Set(c->channel, level);
  // Prefs and panel take the level the channel kept, which need not be the one requested.
  level = engine::AudioChannels::Get(c->channel);
  // Written now; the engine saves changed prefs at the end of this frame.
  engine::Prefs::SetInt(OnKey(*c), level.on ? 1 : 0);
  engine::Prefs::SetFloat(VolumeKey(*c), level.volume);
  Refresh();
}

void ParentsCorner::Refresh() {
  for (const ChannelInfo& c : kChannels) {
    engine::Text* state = TextAt(panel.get(), std::string(c.row) + "/State");
    if (!state) continue;
    const engine::ChannelLevel level = engine::AudioChannels::Get(c.channel);
    // Rounded, not cut off, because a volume such as 0.7 has no exact float value and could
    // otherwise show one percent less.
    const int percent = static_cast<int>(std::lround(level.volume * 100));
    state->text = (level.on ? "روشن، " : "خاموش، ") + platform::PersianDigits(percent) + "٪";
  }
}

std::string ParentsCorner::PrivacyNotice(const ParentsCorner& h) {
  std::string text = "آنچه این برنامه می‌فرستد و به کجا:\n";
  // A host left empty in scene data gets no line, so the notice lists just the hosts that are
  // filled in.
  auto line = [&text](const std::string& host, const char* what) {
    if (!host.empty()) text += host + " : " + what + "\n";
  };
  line(h.toonsHost, "فهرست کارتون‌ها و تلویزیون کوچک با نام بسته‌ی برنامه، و صفحه‌ی کارتون با نسخه‌ی برنامه");
  line(h.messagesHost, "شناسه‌ی برنامه، برای پیام‌ها و صدای آن‌ها");
  line(h.hubHost, "شناسه‌ی برنامه، برای فهرست کارتون‌ها و بازی‌ها");
  line(h.backendHost, "شناسه‌ی برنامه، وقتی میزبان فهرست پاسخ ندهد");
  line(h.adsHost, "نام بسته، و دیده شدن یا لمس هر تبلیغ منو");
  line(h.crossPromotionHost, "نام بسته و فروشگاه، و دیده شدن یا لمس هر برنامه‌ی معرفی‌شده");
  line(h.ownAdsHost, "نام بسته، برای تبلیغ‌های خود برنامه");
  text += "رویدادهای استفاده فقط در پوشه‌ی داده‌های همین دستگاه نوشته می‌شوند.";
  return text;
}

void RegisterParentsCorner(engine::scenefile::Registry& r) {
  using P = ParentsCorner;
  // Buttons reach Toggle, Louder and Quieter by these names and pass the channel number as the
  // argument.
  r.Register<P>("ParentsCorner")
      .Field("panel", &P::panel)
      .Field("toonsHost", &P::toonsHost)
      .Field("messagesHost", &P::messagesHost)
      .Field("hubHost", &P::hubHost)
      .Field("backendHost", &P::backendHost)
      .Field("adsHost", &P::adsHost)
      .Field("crossPromotionHost", &P::crossPromotionHost)
      .Field("ownAdsHost", &P::ownAdsHost)
      .Method("Open", &P::Open)
      .Method("Close", &P::Close)
      .Method("Toggle", &P::Toggle)
      .Method("Louder", &P::Louder)
      .Method("Quieter", &P::Quieter);
}
