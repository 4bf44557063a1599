#pragma once
// Which setting goes into which component field. A setting named "Type.field" is copied into that field of
// every component of that type in a scene that was just built, before the scene's Awake, so settings win
// over values in scene data. Components that land later add their rows in SettingsBindings.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "engine/object/Component.h"
#include "engine/scene/Scene.h"

namespace storybook {

class SettingsBindings {
 public:
  // The rows for the app's components.
  static SettingsBindings Standard();
  // The rows of the cartoons and advertising components (SettingsBindingsServices.cpp).
  static void AddServiceRows(SettingsBindings& b);

  template <class C>
  void Bind(std::string key, std::string C::*field) {
    Add<C>(std::move(key), [field](C& c, const boost::json::value& v) {
      if (v.is_string()) c.*field = std::string(v.as_string());
    });
  }
  template <class C>
  void Bind(std::string key, int32_t C::*field) {
    Add<C>(std::move(key), [field](C& c, const boost::json::value& v) {
      if (v.is_int64()) c.*field = static_cast<int32_t>(v.as_int64());
    });
  }
  template <class C>
  void Bind(std::string key, bool C::*field) {
    Add<C>(std::move(key), [field](C& c, const boost::json::value& v) {
      if (v.is_bool()) c.*field = v.as_bool();
    });
  }
  template <class C>
  void Bind(std::string key, float C::*field) {
    Add<C>(std::move(key), [field](C& c, const boost::json::value& v) {
      if (v.is_double()) c.*field = static_cast<float>(v.as_double());
      else if (v.is_int64()) c.*field = static_cast<float>(v.as_int64());
    });
  }

  // A row whose value needs its own reading (an enum by name, an array element).
  template <class C>
  void BindWith(std::string key, std::function<void(C&, const boost::json::value&)> set) {
    Add<C>(std::move(key), [set = std::move(set)](C& c, const boost::json::value& v) { set(c, v); });
  }

  // Copies every bound setting present in `settings` into the matching components.
  void ApplyTo(const Settings& settings, const std::vector<engine::Component*>& components) const;
  // Keys of rows whose setting is missing from `settings` (a defaults file out of step with the code).
  std::vector<std::string> MissingKeys(const Settings& settings) const;

  // Each scene's build followed by ApplyTo on the components of the scene it built.
  std::vector<engine::SceneDefinition> Wrap(std::vector<engine::SceneDefinition> buildList,
                                            const Settings& settings) const;

 private:
  struct Row {
    std::string key;
    std::function<bool(engine::Component&, const boost::json::value&)> apply;  // false: not this type
  };
  template <class C, class F>
  void Add(std::string key, F set) {
    rows_.push_back({std::move(key), [set](engine::Component& c, const boost::json::value& v) {
                       auto* typed = dynamic_cast<C*>(&c);
                       if (!typed) return false;
                       set(*typed, v);
                       return true;
                     }});
  }
  std::vector<Row> rows_;
};

}  // namespace storybook
