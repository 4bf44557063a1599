#pragma once
// What a cartoon list's entries (items and chapters) share: their place in the list and a JPEG icon that
// waits, after the first few entries, until the entry is ready and reached (hub/LazyIcon.h). Once reached,
// an entry loads again with its data.
#include <cstdint>
#include <string>

#include "hub/IconEntry.h"

namespace velmora {

class LazyIconEntry : public IconEntry {
 public:
  int32_t index = 0;  // 1-based
  bool reach = false;
  std::string url;
  bool ready = false;

 protected:
  LazyIconEntry() : IconEntry(IconFormat::Jpeg) {}
  void Awake() override;
  void Update() override;

  virtual void Reload() = 0;
  // Opens the entry's page (its url with the campaign) in the game runner.
  void OpenPage() const;
  // Unless this entry waits to be reached.
  void RequestIcon(const std::string& kind, const std::string& icon) override;
};

// An entry made from `Data`: init takes its record and place, and a reached entry runs it again.
template <class Data>
class LazyIconEntryOf : public LazyIconEntry {
 public:
  Data AnimationData_;

  virtual void init(Data data, int32_t entryIndex) = 0;

 protected:
  void Reload() override { init(AnimationData_, index); }
};

}  // namespace velmora
