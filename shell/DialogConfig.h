#pragma once
// What a two-button dialog shows. Read-only once made. Nothing in this app creates or shows a dialog yet; it is
// the record one would be made from.
#include <string>
#include <utility>

namespace shell {

class DialogConfig {
 public:
  DialogConfig() = default;
  // All four parameters have the same type, so arguments passed in the wrong order still compile.
  DialogConfig(std::string title, std::string description, std::string okButtonText, std::string cancelButtonText)
      : title_(std::move(title)),
        description_(std::move(description)),
        okButtonText_(std::move(okButtonText)),
        cancelButtonText_(std::move(cancelButtonText)) {}

  // The getters return references into this object, so a caller that outlives it must copy the
  // string.
  const std::string& title() const { return title_; }
  const std::string& description() const { return description_; }
  const std::string& okButtonText() const { return okButtonText_; }
  const std::string& cancelButtonText() const { return cancelButtonText_; }

 private:
  std::string title_;
  std::string description_;
  std::string okButtonText_;
  std::string cancelButtonText_;
};

}  // namespace shell
