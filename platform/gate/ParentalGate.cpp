/*
 * Holds one address at a time behind a question and runs its callback only when the right choice
 * is reported. Ask stores the request and builds the overlay; the overlay's controls, the back key
 * or the loss of the overlay then lead to Finish, the single place where a request ends.
 * `pending_` is the state everything turns on: reports that come while it is empty do nothing. The
 * gate must be owned by a shared_ptr, because the overlay reaches it through a weak pointer.
 */
#include "platform/gate/ParentalGate.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "platform/gate/ParentalGateOverlay.h"

namespace platform {
namespace {

// Addresses in log lines: bounded, one line.
std::string Shown(const std::string& address) {
  std::string out = address.substr(0, 512);
  // The cast matters where char is signed: bytes of UTF-8 text would otherwise be negative and all
  // turn into '?'.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return out;
}

}  // namespace

// The gate's own draws, apart from the engine's: the same seed gives the same questions, and a question
// never shifts what the app draws.
ParentalGate::ParentalGate(uint64_t seed) : random_(seed ^ 0x9a7e6a7e5eedULL) {}

ParentalGate::~ParentalGate() {
  if (engine::GameObject* o = overlay_.get())
    if (auto* view = o->GetComponent<ParentalGateOverlay>()) view->Detach();
}

std::string ParentalGate::ChoicePath(int choiceIndex) {
  // Indexes start at 0 but names at 1, so index 0 gives "ParentalGate/Panel/Choice1". The names
  // must match those the overlay builds.
  return std::string(kRootName) + "/Panel/Choice" + std::to_string(choiceIndex + 1);
}

std::string ParentalGate::ClosePath() { return std::string(kRootName) + "/Panel/Close"; }

void ParentalGate::Ask(std::string address, Open open) {
  if (pending_) {
    engine::Debug::LogWarning("Parental gate: already asking for " + Shown(pending_->address) + "; not opening " +
                              Shown(address));
    return;
  }
  pending_ = Pending{std::move(address), std::move(open), GateChallenge::Draw(random_)};
  engine::Debug::Log("Parental gate: asking before opening " + Shown(pending_->address));
  overlay_ = ParentalGateOverlay::Build(pending_->challenge, weak_from_this());
}

void ParentalGate::Choose(int choiceIndex) {
  if (!pending_) return;
  Finish(choiceIndex == pending_->challenge.rightChoice ? Outcome::Passed : Outcome::WrongAnswer);
}

void ParentalGate::Close() {
  if (pending_) Finish(Outcome::Closed);
}

void ParentalGate::InputPoint() {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!pending_ || !e || !e->input().backKey()) return;
  e->input().ConsumeBackKey();
  Close();
}

void ParentalGate::OverlayGone() {
  // Cleared first, so Finish does not detach or destroy an overlay that is already going away.
  overlay_ = nullptr;
  if (pending_) Finish(Outcome::Dropped);
}

void ParentalGate::Finish(Outcome outcome) {
  // The request is moved out and cleared before anything else runs, so the callback may call Ask
  // again and find the gate free.
  Pending done = std::move(*pending_);
  pending_.reset();
  lastOutcome_ = outcome;
  if (engine::GameObject* o = overlay_.get()) {
    // Detached before it is destroyed; otherwise its OnDestroy would report back to the gate as if
    // the scene had ended.
    if (auto* view = o->GetComponent<ParentalGateOverlay>()) view->Detach();
    engine::Destroy(o);
  }
  overlay_ = nullptr;
  switch (outcome) {
    case Outcome::Passed:
      engine::Debug::Log("Parental gate: right answer, opening " + Shown(done.address));
      if (done.open) done.open(done.address);
      break;
    case Outcome::WrongAnswer:
      engine::Debug::Log("Parental gate: wrong answer, nothing opened (" + Shown(done.address) + ")");
      break;
    case Outcome::Closed:
      engine::Debug::Log("Parental gate: closed, nothing opened (" + Shown(done.address) + ")");
      break;
    case Outcome::Dropped:
      engine::Debug::Log("Parental gate: its scene ended, nothing opened (" + Shown(done.address) + ")");
      break;
  }
}

}  // namespace platform
