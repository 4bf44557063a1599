#pragma once
// What a step of the player that can fail gives back: its value, or the message that says what went wrong,
// naming the file, key, option or object. The caller decides what a failure does (most end the run with the
// usage status). Result<> is a step that gives back nothing else.
#include <optional>
#include <string>
#include <utility>

namespace storybook {

template <class T = void>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  static Result Failure(std::string error) { return Result(Failed{std::move(error)}); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Empty when ok().
  const std::string& error() const { return error_; }

 private:
  struct Failed {
    std::string error;
  };
  explicit Result(Failed f) : error_(f.error.empty() ? "failed" : std::move(f.error)) {}
  std::optional<T> value_;
  std::string error_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  static Result Failure(std::string error) {
    Result r;
    r.error_ = error.empty() ? "failed" : std::move(error);
    return r;
  }
  bool ok() const { return error_.empty(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

}  // namespace storybook
