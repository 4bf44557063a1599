#pragma once
// A class-wide value that starts fresh with every app run: each engine start puts every AppStatic back to the
// value it was declared with, so one test's run never leaks into the next.
#include <utility>

namespace engine {

class AppStaticBase {
 public:
  // Called by the engine when it starts; tests may call it too.
  static void ResetAll();

 protected:
  AppStaticBase();
  ~AppStaticBase();
  AppStaticBase(const AppStaticBase&) = delete;
  AppStaticBase& operator=(const AppStaticBase&) = delete;

 private:
  virtual void Reset() = 0;
  AppStaticBase* next_ = nullptr;
  AppStaticBase* prev_ = nullptr;
};

template <class T>
class AppStatic final : public AppStaticBase {
 public:
  AppStatic() : initial_{}, value_{} {}
  explicit AppStatic(T initial) : initial_(initial), value_(std::move(initial)) {}

  AppStatic& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  void Reset() override { value_ = initial_; }
  T initial_;
  T value_;
};

}  // namespace engine
