#pragma once
// One promotion of the menu's ads list: the banner the web-game runner shows around each page.
#include <cstdint>
#include <string>

namespace velmora {

struct ads {
  int32_t id = 0;
  // Picture file name under the ads host's image folder.
  std::string icon;
  // A store package id, or a full address.
  std::string url;
  int32_t type = 0;
  // Sound file names under the toons host's sound folder; "" for none.
  std::string sound_start;
  std::string sound_end;
  // Seconds the banner stays up before a page opens and after it closes.
  int32_t duration_start = 0;
  int32_t duration_end = 0;
  // Least seconds between two showings.
  int32_t wait = 0;
  int32_t weight = 0;
  int32_t start_weight = 0;
  int32_t end_weight = 0;
};

}  // namespace velmora
