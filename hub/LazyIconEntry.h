#pragma once
// What a cartoon list's entries (items and chapters) share: their place in the list and a JPEG icon that
// waits, after the first few entries, until the entry is ready and reached (hub/LazyIcon.h). Once reached,
// an entry shows its record again, this time with its icon.
#include <cstdint>
#include <string>
#include <utility>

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

  // The title, the kind's own fields and the icon, from the entry's record.
  virtual void Show() = 0;
  // Opens the entry's page (its url with the campaign) in the game runner.
  void OpenPage() const;
  // Unless this entry waits to be reached.
  void RequestIcon(const std::string& kind, const std::string& icon) override;
};

// An entry made from a `Data` record.
template <class Data>
class LazyIconEntryOf : public LazyIconEntry {
 public:
  Data AnimationData_;

  // Takes the record and the entry's place in the list (1-based), and shows it.
  void init(Data data, int32_t entryIndex) {
    index = entryIndex;
    AnimationData_ = std::move(data);
    id = AnimationData_.id;
    url = AnimationData_.url.value_or(std::string_view());
    Show();
  }
};

}  // namespace velmora
