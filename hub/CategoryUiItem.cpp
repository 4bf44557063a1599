/*
 * Registers the label component and its three fields, so that a scene file can create it and fill
 * them.
 */
#include "hub/CategoryUiItem.h"

#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"

void RegisterCategoryUiItem(engine::scenefile::Registry& r) {
  using velmora::CategoryUiItem;
  r.Register<CategoryUiItem>("CategoryUiItem")
      .Field("txt", &CategoryUiItem::txt)
      .Field("gradetitle", &CategoryUiItem::gradetitle)
      .Field("gategorytitle", &CategoryUiItem::gategorytitle);
}
