/*
 * Parses JSON text into a boost::json::value by running Boost's basic_parser with a handler that
 * builds values on a stack. ParseTree makes one pass through ParseOnce, and only when that ends in
 * exponent_overflow does it have BoundExponents rewrite the text and parse a second time. The
 * rewrite keeps the text's length, so byte counts from either pass mean the same position.
 */
#include "engine/json/TreeParser.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/error.hpp>
#include <boost/json/value_stack.hpp>
#include <cmath>

namespace engine::json {
namespace {

using boost::json::string_view;
using boost::system::error_code;

// Boost's own tree builder, but for the zero that its number reading turns into NaN.
struct TreeBuilder {
  static constexpr std::size_t max_object_size = boost::json::object::max_size();
  static constexpr std::size_t max_array_size = boost::json::array::max_size();
  static constexpr std::size_t max_key_size = boost::json::string::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();

  // Values wait here until their container closes: for [1,2] both numbers are pushed, then
  // on_array_end gets 2 and folds them into one array.
  boost::json::value_stack st;

  TreeBuilder(boost::json::storage_ptr sp, unsigned char* buffer, std::size_t size) : st(std::move(sp), buffer, size) {}

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  bool on_object_begin(error_code&) { return true; }
  bool on_object_end(std::size_t n, error_code&) {
    st.push_object(n);
    return true;
  }
  bool on_array_begin(error_code&) { return true; }
  bool on_array_end(std::size_t n, error_code&) {
    st.push_array(n);
    return true;
  }
  // Pieces of a key or string gather on the stack, and the push_key or push_string that follows
  // joins them with the last piece.
  bool on_key_part(string_view s, std::size_t, error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_key(string_view s, std::size_t, error_code&) {
    st.push_key(s);
    return true;
  }
  bool on_string_part(string_view s, std::size_t, error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_string(string_view s, std::size_t, error_code&) {
    st.push_string(s);
    return true;
  }
  bool on_number_part(string_view, error_code&) { return true; }
  bool on_int64(std::int64_t i, string_view, error_code&) {
    st.push_int64(i);
    return true;
  }
  bool on_uint64(std::uint64_t u, string_view, error_code&) {
    st.push_uint64(u);
    return true;
  }
  // The text is read whole (never in parts), so `text` is the number's own text, sign included. NaN comes
  // only from a mantissa of zeros times an exponent past a double's range: the number is a zero.
  bool on_double(double d, string_view text, error_code&) {
    if (std::isnan(d)) d = (!text.empty() && text.front() == '-') ? -0.0 : 0.0;
    st.push_double(d);
    return true;
  }
  bool on_bool(bool b, error_code&) {
    st.push_bool(b);
    return true;
  }
  bool on_null(error_code&) {
    st.push_null();
    return true;
  }
  bool on_comment_part(string_view, error_code&) { return true; }
  bool on_comment(string_view, error_code&) { return true; }
};

boost::json::value ParseOnce(std::string_view text, error_code& ec, boost::json::storage_ptr sp,
                             const boost::json::parse_options& options, size_t* used) {
  // Scratch space for the value stack, declared before the parser so that it outlives it.
  unsigned char buffer[BOOST_JSON_STACK_BUFFER_SIZE];
  boost::json::basic_parser<TreeBuilder> parser(options, boost::json::storage_ptr(), buffer, sizeof buffer);
  // Sets the memory the result is built in, so it has to come before the first value is pushed.
  parser.handler().st.reset(std::move(sp));
  // `false` says no more input follows, so a text that breaks off is an error. The parser stops
  // after one complete value, which is why "[] []" needs the extra_data check below.
  const size_t n = parser.write_some(false, text.data(), text.size(), ec);
  if (!ec && n < text.size()) ec = boost::json::error::extra_data;
  if (used) *used = n;
  // The stack can release a value only once a document is complete.
  if (ec) return nullptr;
  return parser.handler().st.release();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

boost::json::value ParseTree(std::string_view text, error_code& ec, boost::json::storage_ptr sp,
                             const boost::json::parse_options& options, size_t* used) {
  // `sp` is copied here because the second pass may still need it.
  boost::json::value v = ParseOnce(text, ec, sp, options, used);
  // Rare enough to cost a copy only when it happens; the copy keeps every position, so `used` still points
  // into the original.
  if (ec != boost::json::error::exponent_overflow) return v;
  const std::optional<std::string> bounded = BoundExponents(text);
  // With no exponent to shorten, the first pass's error stands.
  if (!bounded) return v;
  ec = {};
  return ParseOnce(*bounded, ec, std::move(sp), options, used);
}

std::optional<std::string> BoundExponents(std::string_view text) {
  constexpr std::string_view kBound = "999999999";
  std::optional<std::string> out;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    // Skips a whole string, stepping over the character after each backslash so that \" does not
    // end it. An unclosed string leaves `i` at or past `n`, which ends the scan.
    if (c == '"') {
      // Outside strings an 'e' after a digit can only start an exponent.
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      continue;
    }
    // The digit test passes over the 'e' in true and false, and `i == 0` keeps the look back
    // inside the text.
    if ((c != 'e' && c != 'E') || i == 0 || !IsDigit(text[i - 1])) {
      ++i;
      continue;
    }
    size_t start = i + 1;
    if (start < n && (text[start] == '+' || text[start] == '-')) ++start;
    size_t end = start;
    while (end < n && IsDigit(text[end])) ++end;
    // Leading zeros add nothing to the size, so 1e0000000000005 counts as one digit and is left
    // alone.
    size_t significant = start;
    while (significant < end && text[significant] == '0') ++significant;
    // Ten or more significant digits mean a value above the bound. "1e4211474836483" has 13, so it
    // becomes four zeros and nine nines: "1e0000999999999". A sign stays, since `start` lies after
    // it.
    if (end - significant > kBound.size()) {
      if (!out) out.emplace(text);
      std::fill(out->begin() + static_cast<std::ptrdiff_t>(start), out->begin() + static_cast<std::ptrdiff_t>(end), '0');
      out->replace(end - kBound.size(), kBound.size(), kBound);
    }
    i = end;
  }
  return out;
}

}  // namespace engine::json
