#include "engine/object/Object.h"

#include <vector>

namespace engine {
namespace {

// Objects live on the main thread only, so the table needs no lock.
struct ObjectTable {
  std::vector<uint64_t> serials{0};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;
  uint64_t nextSerial = 1;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  auto& t = Table();
  uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.serials.size());
    t.serials.push_back(0);
  }
  id_ = {slot, t.nextSerial++};
  t.serials[slot] = id_.serial;
}

Object::~Object() {
  MarkDestroyed();
  Table().freeSlots.push_back(id_.slot);
}

void Object::MarkDestroyed() {
  auto& t = Table();
  if (t.serials[id_.slot] == id_.serial) t.serials[id_.slot] = 0;
}

bool Object::IsAlive(ObjectId id) {
  const auto& t = Table();
  return id.serial != 0 && id.slot < t.serials.size() && t.serials[id.slot] == id.serial;
}

}  // namespace engine
