#pragma once
// The scene-file registration every cartoon list entry shares: its fields and its click, for the entry's type.
#include <string>
#include <utility>

#include "engine/scenefile/Registry.h"
#include "hub/LazyIconEntry.h"

namespace velmora {

template <class T>
engine::scenefile::ComponentRegistration<T> RegisterLazyIconEntry(engine::scenefile::Registry& r, std::string name) {
  static_assert(std::is_base_of_v<LazyIconEntry, T>);
  engine::scenefile::ComponentRegistration<T> registration = r.Register<T>(std::move(name));
  registration.Field("index", &T::index)
      .Field("reach", &T::reach)
      .Field("id", &T::id)
      .Field("title", &T::title)
      .Field("CategoryIcon", &T::CategoryIcon)
      .Field("url", &T::url)
      .Field("ready", &T::ready)
      .Method("OnClick", &T::OnClick);
  return registration;
}

}  // namespace velmora
