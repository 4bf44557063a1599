#include "hub/IconEntry.h"

namespace velmora {

bool IconEntry::SaveTextureToFile(const engine::Texture& texture, const std::string& fileName) {
  return SaveTextureToDataFolder(texture, fileName, format_);
}

void IconEntry::OnEnable() { icon_.OnEnable(*this); }

void IconEntry::RequestIcon(const std::string& kind, const std::string& icon) {
  icon_.Request(*this, CategoryIcon, icon, kind + "_" + std::to_string(id) + "_" + icon, format_);
}

}  // namespace velmora
