#pragma once
// Name-value pairs of a query string or a form body, in the order they came.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content_server {

using FieldList = std::vector<std::pair<std::string, std::string>>;

inline constexpr size_t kMaxFields = 256;

// application/x-www-form-urlencoded: '&'-separated, '+' is a space, %XX escapes; at most kMaxFields.
FieldList ParseUrlEncoded(std::string_view text);

std::string PercentDecode(std::string_view text, bool plusIsSpace);

// The first value of `name`, or nullptr.
const std::string* FindField(const FieldList& fields, std::string_view name);

}  // namespace content_server
