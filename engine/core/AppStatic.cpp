#include "engine/core/AppStatic.h"

namespace engine {
namespace {
// Zero-initialised before any dynamic initialisation, so statics in any translation unit may register.
constinit AppStaticBase* g_head = nullptr;
}  // namespace

AppStaticBase::AppStaticBase() : next_(g_head) {
  if (g_head) g_head->prev_ = this;
  g_head = this;
}

AppStaticBase::~AppStaticBase() {
  if (prev_) prev_->next_ = next_;
  else g_head = next_;
  if (next_) next_->prev_ = prev_;
}

void AppStaticBase::ResetAll() {
  for (AppStaticBase* s = g_head; s; s = s->next_) s->Reset();
}

}  // namespace engine
