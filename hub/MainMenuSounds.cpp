// The menu's button and category sounds, and the promotion sounds cached in the data folder.
#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "hub/CacheFiles.h"
#include "hub/MainMenuController.h"

namespace velmora {
namespace {

// Promotion sounds are short jingles; larger answers are not kept.
constexpr size_t kMaxSoundBytes = 16u * 1024 * 1024;
constexpr int kSoundTimeoutSeconds = 30;

constexpr std::array<std::string_view, 9> kCategoryTitles = {
    "Art", "Music", "Math", "Language Art", "Science", "Social Studies", "Geography", "Skill Game", "Mind Games"};

}  // namespace

void MainMenuController::PlayOnMenu(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = audioSource.get();
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

void MainMenuController::playBtnClick() { PlayOnMenu(btnClickAudio); }
void MainMenuController::playBtnMenuClick() { PlayOnMenu(btnmenuclick); }
void MainMenuController::playBack() { PlayOnMenu(btnBackAudio); }

void MainMenuController::PlayCategorySound(const std::string& category) {
  for (size_t i = 0; i < kCategoryTitles.size(); ++i) {
    if (category != kCategoryTitles[i]) continue;
    if (engine::AudioSource* source = audioSource.get()) {
      source->clip = CategoryAudio[i];
      source->Stop();
      source->Play();
    }
    return;
  }
}

namespace {

// An ID3 tag, or an MPEG audio frame's sync bits, at the start.
bool LooksLikeMpegAudio(std::string_view bytes) {
  if (bytes.starts_with("ID3")) return true;
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

}  // namespace

engine::Routine MainMenuController::PlaySound(std::string sound) {
  const std::optional<std::filesystem::path> file = CacheFilePath(sound);
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec)) co_return;  // not cached: nothing plays
  std::optional<std::string> bytes = engine::ReadDataFile(*file, kMaxSoundBytes);
  std::shared_ptr<engine::AudioClip> clip = bytes ? engine::AudioClip::FromMpeg(*bytes, sound) : nullptr;
  if (!clip) co_return;
  engine::GameObject* banner = AdsBanner.get();
  engine::AudioSource* source = banner ? banner->GetComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    engine::Debug::LogWarning("Menu: the promotion banner has no audio source");
    co_return;
  }
  source->clip = std::move(clip);
  source->Play();
}

void MainMenuController::LoadMusic(std::string sound) { StartRoutine(LoadMusicRoutine(std::move(sound))); }

engine::Routine MainMenuController::LoadMusicRoutine(std::string sound) {
  const std::optional<std::filesystem::path> file = CacheFilePath(sound);
  if (!file) {
    engine::Debug::LogWarning("Menu: a promotion sound named \"" + sound + "\" cannot be cached");
    co_return;
  }
  std::error_code ec;
  if (std::filesystem::exists(*file, ec)) co_return;
  engine::HttpOptions options;
  options.timeoutSeconds = kSoundTimeoutSeconds;
  options.download = engine::HttpDownload::Bytes;
  options.maxBodyBytes = kMaxSoundBytes;
  const engine::HttpResult r =
      co_await engine::Http::Get(toonsHost + "/storage/sound/" + engine::EncodePathSegment(sound), std::move(options));
  if (r.kind == engine::HttpResultKind::ConnectionError) co_return;  // asked again the next time it is chosen
  // An error page kept under the sound's name would never be fetched again.
  if (!r.ok()) {
    engine::Debug::LogWarning("Menu: promotion sound \"" + sound + "\" not cached: " + r.error);
    co_return;
  }
  if (r.body.size() > kMaxSoundBytes) {
    engine::Debug::LogWarning("Menu: promotion sound \"" + sound + "\" is too large to cache");
    co_return;
  }
  // Nor would a page (a portal's or a maintenance notice) that came with status 200.
  if (!LooksLikeMpegAudio(r.body)) {
    engine::Debug::LogWarning("Menu: promotion sound \"" + sound + "\" not cached: the answer is no MPEG audio");
    co_return;
  }
  WriteFileAtomically(*file, r.body);
}

}  // namespace velmora
