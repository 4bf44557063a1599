#pragma once
// Percent-encoding for URL path segments and application/x-www-form-urlencoded bodies.
#include <string>
#include <string_view>
#include <vector>

#include "engine/http/HttpTypes.h"

namespace engine {

// One path segment: A-Z a-z 0-9 - . _ ~ and ! $ & ' ( ) * + , ; = @ : stay; everything else (including
// '/', '?', '#', '%', space and every non-ASCII byte) becomes %XX, upper case. "a b/c.png" -> "a%20b%2Fc.png".
// A segment that is only "." or ".." is encoded whole ("%2E", "%2E%2E"), so it never steps up the path.
std::string EncodePathSegment(std::string_view segment);

// One form name or value: space -> '+', A-Z a-z 0-9 - . _ ~ stay, the rest %XX.
std::string EncodeFormComponent(std::string_view text);

// "name=value&name=value" in the order given.
std::string EncodeForm(const std::vector<FormField>& fields);

}  // namespace engine
