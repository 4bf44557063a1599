#pragma once
// Access tokens the server has handed out, so token-bearing routes can tell a real one from a made-up one.
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <string>

namespace content_server {

class Tokens {
 public:
  Tokens();
  std::string Issue();
  bool Known(const std::string& token) const;
  // A growing number for generated ids (user ids and the like), starting at 1001.
  int64_t NextSequence();

 private:
  static constexpr size_t kMaxKept = 4096;  // the oldest token is forgotten beyond this
  mutable std::mutex mutex_;
  std::mt19937_64 random_;
  std::set<std::string> known_;
  std::deque<std::string> order_;
  int64_t sequence_ = 1000;
};

}  // namespace content_server
