#include "server/Tokens.h"

#include <cstdio>

namespace content_server {

Tokens::Tokens() : random_(std::random_device{}()) {}

std::string Tokens::Issue() {
  std::lock_guard lock(mutex_);
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random_()),
                static_cast<unsigned long long>(random_()));
  std::string token(text);
  known_.insert(token);
  order_.push_back(token);
  if (order_.size() > kMaxKept) {
    known_.erase(order_.front());
    order_.pop_front();
  }
  return token;
}

bool Tokens::Known(const std::string& token) const {
  std::lock_guard lock(mutex_);
  return known_.count(token) > 0;
}

int64_t Tokens::NextSequence() {
  std::lock_guard lock(mutex_);
  return ++sequence_;
}

}  // namespace content_server
