#include "engine/json/Json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <cmath>

namespace engine::json {

std::optional<boost::json::value> Parse(std::string_view text) {
  boost::json::parse_options options;
  options.allow_invalid_utf8 = true;
  boost::system::error_code ec;
  boost::json::value v = boost::json::parse(text, ec, {}, options);
  if (ec) return std::nullopt;
  return v;
}

namespace {
template <class T>
std::string ShortestText(T value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}
}  // namespace

std::string NumberText(double value) { return std::isfinite(value) ? ShortestText(value) : std::string("null"); }
std::string NumberText(float value) { return std::isfinite(value) ? ShortestText(value) : std::string("null"); }
std::string NumberText(int64_t value) { return ShortestText(value); }

namespace {
void Write(const boost::json::value& v, std::string& out) {
  switch (v.kind()) {
    case boost::json::kind::double_: out += NumberText(v.get_double()); break;
    case boost::json::kind::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v.get_array()) {
        if (!first) out += ',';
        first = false;
        Write(item, out);
      }
      out += ']';
      break;
    }
    case boost::json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& member : v.get_object()) {
        if (!first) out += ',';
        first = false;
        out += boost::json::serialize(member.key());
        out += ':';
        Write(member.value(), out);
      }
      out += '}';
      break;
    }
    default: out += boost::json::serialize(v); break;
  }
}
}  // namespace

std::string Serialize(const boost::json::value& value) {
  std::string out;
  Write(value, out);
  return out;
}

}  // namespace engine::json
