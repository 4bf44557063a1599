#pragma once
// Promoted-app records: one of the cross-promotion list (CrossAd) and one of the menu's ads list (velmora).
// start_weight and end_weight are the record's slice [start, end) of the cumulative weight line, set when a
// weighted pick is prepared.
#include <cstdint>
#include <string>

namespace CrossAd {

struct ads {
  int32_t id = 0;
  std::string icon;  // picture file name under the host's "/storage/images/"
  std::string url;   // a store package id, or a full address
  int32_t type = 0;  // not filled by the list reader
  int32_t weight = 0;  // 0 or less: never picked
  int32_t start_weight = 0;
  int32_t end_weight = 0;
  friend bool operator==(const ads&, const ads&) = default;
};

}  // namespace CrossAd

namespace velmora {

struct ads {
  int32_t id = 0;
  std::string icon;
  std::string url;
  int32_t type = 0;
  // Sound file names under the toons host's "/storage/sound/"; "" for none.
  std::string sound_start;
  std::string sound_end;
  // Seconds the banner stays up before a web game opens and after it closes.
  int32_t duration_start = 0;
  int32_t duration_end = 0;
  // Least seconds between two showings.
  int32_t wait = 0;
  int32_t weight = 0;
  int32_t start_weight = 0;
  int32_t end_weight = 0;
  friend bool operator==(const ads&, const ads&) = default;
};

}  // namespace velmora
