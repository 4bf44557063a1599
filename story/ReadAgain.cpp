#include "story/ReadAgain.h"

#include "engine/media/AudioSource.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/scenefile/Registry.h"
#include "story/NextButtonBehaviourScript.h"
#include "story/ObjectBehaviourScript.h"
#include "story/Registrations.h"

void ReadAgain::Replay() {
  // The narration is the next button's own source; the control is its child.
  engine::Transform* parent = gameObject()->transform().parent();
  engine::AudioSource* source = parent ? parent->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
  if (source && source->clip) source->Play();
  // Only this page's props: overlays kept across scene loads keep their own motion.
  const engine::Scene page = gameObject()->scene();
  for (ObjectBehaviourScript* prop : engine::FindObjectsOfType<ObjectBehaviourScript>())
    if (prop->gameObject()->scene() == page) prop->RestartIdleMotion();
}

void RegisterReadAgain(engine::scenefile::Registry& r) {
  r.Register<ReadAgain>("ReadAgain").Method("Replay", &ReadAgain::Replay);
}
