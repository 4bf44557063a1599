/*
 * Adds the narration's end and the props' events into one counter and switches on the button's
 * collider and renderer when that counter equals eventNeededCount.
 */
#include "story/NextButtonBehaviourScript.h"

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

void NextButtonBehaviourScript::Awake() {
  au = GetComponent<engine::AudioSource>();
  eventHappendCount = 0;
  StartRoutine(EventCheck());
}

engine::Routine NextButtonBehaviourScript::EventCheck() {
  // Taken before the wait, because the page may be left meanwhile and members must not be touched
  // then.
  engine::Ref<NextButtonBehaviourScript> self(this);
  if (!au || !au->clip) {
    // Such a page has to reach its count through prop events alone.
    engine::Debug::LogWarning("Next button '" + name() + "' has no narration clip to wait for");
    co_return;
  }
  // A clip of 4.5 s counts after 5.5 s.
  co_await engine::Seconds{au->clip->length() + 1.0};
  if (!self) co_return;
  IncreaseEventCount();
}

void NextButtonBehaviourScript::IncreaseEventCount() {
  eventHappendCount += 1;
  ShowButton();
}

void NextButtonBehaviourScript::ShowButton() {
  // With a needed count of 3, the narration and two prop events show the button, in whatever order
  // they come. A fourth event changes nothing, as no code here hides it again.
  if (eventNeededCount != eventHappendCount) return;
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(true);
}

void RegisterNextButtonBehaviourScript(engine::scenefile::Registry& r) {
  r.Register<NextButtonBehaviourScript>("NextButtonBehaviourScript")
      .Field("eventNeededCount", &NextButtonBehaviourScript::eventNeededCount)
      .Method("IncreaseEventCount", &NextButtonBehaviourScript::IncreaseEventCount)
      .Method("ShowButton", &NextButtonBehaviourScript::ShowButton);
}
