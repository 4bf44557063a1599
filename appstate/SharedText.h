#pragma once
// A text with more than one holder, shared instead of copied: the menu keeps the game data's text, and the
// records read from it view it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  SharedText& operator=(std::string text) {
    text_ = std::make_shared<const std::string>(std::move(text));
    return *this;
  }

  std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
  operator std::string_view() const { return view(); }
  bool empty() const { return !text_ || text_->empty(); }
  size_t size() const { return text_ ? text_->size() : 0; }
  // For a holder of its own: the text stays as long as any holder does.
  const std::shared_ptr<const std::string>& holder() const { return text_; }

  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::shared_ptr<const std::string> text_;
};

}  // namespace velmora
