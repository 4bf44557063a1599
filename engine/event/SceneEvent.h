#pragma once
// An argument-less listener list, as wired in scene data (a button's click, a prop's events).
#include "engine/event/Event.h"

namespace engine {

using SceneEvent = Event<>;

}  // namespace engine
