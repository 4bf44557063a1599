#include "hub/IconCacheWrites.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/BackgroundJobs.h"
#include "engine/media/Texture.h"
#include "engine/time/TimeState.h"
#include "hub/CacheFiles.h"

namespace velmora {
namespace {

struct Write {
  std::shared_ptr<const engine::Texture> texture;
  std::filesystem::path file;
  IconFormat format;
};

int g_holds = 0;
std::vector<Write> g_waiting;

// One job a write, owned by no object, so leaving the list right after its icons showed still caches them.
// With no engine, or one shutting down, the writes are dropped, as jobs not begun are.
void StartWaiting() {
  std::vector<Write> writes = std::exchange(g_waiting, {});
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) return;
  for (Write& w : writes)
    e->jobs().Start(
        engine::ObjectId{}, e->time().frameCount,
        [w = std::move(w)] {
          const std::vector<uint8_t> bytes = w.format == IconFormat::Png ? w.texture->EncodeToPNG()
                                                                         : w.texture->EncodeToJPG();
          if (!bytes.empty()) WriteFileAtomically(w.file, bytes);  // a failed write logs its reason
        },
        [] {});
}

}  // namespace

IconCacheWrites::Hold::Hold() { ++g_holds; }

IconCacheWrites::Hold::~Hold() {
  if (--g_holds == 0 && !g_waiting.empty()) StartWaiting();
}

void IconCacheWrites::Add(std::shared_ptr<const engine::Texture> texture, std::filesystem::path file,
                          IconFormat format) {
  g_waiting.push_back({std::move(texture), std::move(file), format});
  if (g_holds == 0 || g_waiting.size() >= kMaxWaiting) StartWaiting();
}

size_t IconCacheWrites::Waiting() { return g_waiting.size(); }

}  // namespace velmora
