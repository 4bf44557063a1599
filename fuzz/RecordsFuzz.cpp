// Every record mapping of the backend's answers, on the answer parsed as the backend client parses it, on
// its "data" member and on each element of an array (lists of records).
#include <boost/json/value.hpp>

#include "appstate/Unescape.h"
#include "appstate/ValuesPasser.h"
#include "engine/object/GameObject.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

velmora::ValuesPasser& Values() {
  static velmora::ValuesPasser* values = [] {
    fuzz::FuzzEngine();
    return engine::GameObject::Create("ValuesPasser")->AddComponent<velmora::ValuesPasser>();
  }();
  return *values;
}

void MapAll(const boost::json::value& v) {
  using V = velmora::ValuesPasser;
  (void)V::GetApp(v);
  (void)V::GetBase(v);
  (void)V::GetBaseAppDataFromJson(v);
  (void)V::GetCourseItemFromJson(v);
  (void)V::GetCourseLessonItemFromJson(v);
  (void)V::GetLessonActivityItemFromJson(v);
  (void)V::GetGame(v);
  (void)V::GetLevelStar(v);
  (void)V::GetUserActivityFromJson(v);
  (void)V::GetCategory(v);
  (void)V::GetAnimation(v);
  // A fresh user each time: GetUser merges into the one it holds.
  Values().user = velmora::User{};
  if (!Values().GetUser(v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::shared_ptr<const boost::json::value> json = velmora::ParseResponseText(fuzz::AsText(data, size));
  if (!json) return 0;
  MapAll(*json);
  if (const boost::json::object* o = json->if_object())
    if (const boost::json::value* d = o->if_contains("data")) MapAll(*d);
  if (const boost::json::array* a = json->if_array())
    for (size_t i = 0; i < a->size() && i < 64; ++i) MapAll((*a)[i]);
  return 0;
}
