#pragma once
// An inert label of the category page; pressing it does nothing. No shipped scene carries one yet.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace velmora {

class CategoryUiItem : public engine::Component {
 public:
  engine::Ref<engine::Text> txt;
  std::string gradetitle;
  std::string gategorytitle;
};

}  // namespace velmora
