/*
 * Turns its object by 3 degrees a frame: 180 degrees a second at 60 frames.
 */
#include "shell/Loading.h"

#include "engine/object/Transform.h"

void Loading::LateUpdate() { transform()->Rotate(-3.0f); }
