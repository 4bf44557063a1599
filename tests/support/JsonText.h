#pragma once
// Parses a JSON text a test writes by hand; a typo in the test fails it instead of passing silently.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>
#include <string>

#include "engine/json/Json.h"

namespace hub_tests {

inline boost::json::value Json(const std::string& text) {
  auto v = engine::json::Parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : boost::json::value{};
}

}  // namespace hub_tests
