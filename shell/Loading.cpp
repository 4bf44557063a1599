/*
 * Turns its transform by -3 on each LateUpdate, so 120 frames make one full circle.
 */
#include "shell/Loading.h"

#include "engine/object/Transform.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void Loading::LateUpdate() { transform()->Rotate(-3.0f); }

void RegisterLoading(engine::scenefile::Registry& r) { r.Register<Loading>("Loading"); }

}  // namespace shell
