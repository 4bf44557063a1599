/*
 * Shows a category and hands a press on it to the main menu. The id that init keeps is what
 * OnClick later passes on, so init must run first for the press to open the right category.
 */
#include "hub/CategoryItem.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/ListEntry.h"
#include "hub/MainMenuController.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"

namespace velmora {

void CategoryItem::init(CategoryData category) {
  id = category.id;
  // The label is optional; a missing title clears the text left from before.
  if (engine::Text* label = title.get()) label->text = category.title.value_or(std::string_view());
  RequestIcon("category", std::string(category.icon.value_or(std::string_view())));
}

void CategoryItem::OnClick() {
  MainMenuController* menu = MainMenuController::Instance.get().get();
  // The menu both plays the sound and opens the category, so without it a press does nothing.
  if (!menu) return;
  menu->playBtnClick();
  menu->OnClickCategory(id);
}

}  // namespace velmora

void RegisterCategoryItem(engine::scenefile::Registry& r) {
  using velmora::CategoryItem;
  r.Register<CategoryItem>("CategoryItem")
      .Field("id", &CategoryItem::id)
      .Field("title", &CategoryItem::title)
      .Field("CategoryIcon", &CategoryItem::CategoryIcon)
      .Method("OnClick", &CategoryItem::OnClick);
}
