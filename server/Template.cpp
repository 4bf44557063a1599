#include "server/Template.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "server/Tokens.h"

namespace content_server {
namespace {

std::string Escape(std::string_view value, Escaping escaping) {
  std::string out;
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (escaping == Escaping::Json && (c == '"' || c == '\\' || u < 0x20)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += (c == '"') ? "\\\"" : (c == '\\') ? "\\\\" : buf;
    } else if (escaping == Escaping::Html && (c == '<' || c == '>' || c == '&' || c == '"' || c == '\'')) {
      out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : "&#39;";
    } else {
      out += c;
    }
  }
  return out;
}

struct Expander {
  const TemplateContext& context;
  Escaping escaping;
  std::optional<std::string> token;
  std::optional<std::string> seq;

  std::optional<std::string> Value(std::string_view name) {
    auto field = [&](const FieldList* list, std::string_view key) -> std::string {
      const std::string* v = list ? FindField(*list, key) : nullptr;
      return v ? Escape(*v, escaping) : std::string{};
    };
    if (name.starts_with("base:") && context.bases) {
      const auto it = context.bases->find(name.substr(5));
      if (it != context.bases->end()) return it->second;
      return std::nullopt;
    }
    if (name.starts_with("form:")) return field(context.form, name.substr(5));
    if (name.starts_with("query:")) return field(context.query, name.substr(6));
    if (name.starts_with("segment:")) {
      const std::string_view n = name.substr(8);
      size_t index = 0;
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
      if (ec != std::errc{} || end != n.data() + n.size() || index == 0) return std::nullopt;
      return index <= context.segments.size() ? Escape(context.segments[index - 1], escaping) : std::string{};
    }
    if (name == "token" && context.tokens) {
      if (!token) token = context.tokens->Issue();
      return *token;
    }
    if (name == "seq" && context.tokens) {
      if (!seq) seq = std::to_string(context.tokens->NextSequence());
      return *seq;
    }
    return std::nullopt;
  }
};

}  // namespace

std::string ExpandTemplate(std::string_view text, const TemplateContext& context, Escaping escaping) {
  Expander expander{context, escaping, {}, {}};
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find("{{", pos);
    if (open == std::string_view::npos) break;
    const size_t close = text.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 2, close - open - 2);
    out.append(text.substr(pos, open - pos));
    if (auto value = name.size() <= 64 ? expander.Value(name) : std::nullopt) {
      out += *value;
    } else {
      out.append(text.substr(open, close + 2 - open));
    }
    pos = close + 2;
  }
  out.append(text.substr(pos));
  return out;
}

Escaping EscapingFor(std::string_view contentType) {
  if (contentType.starts_with("application/json")) return Escaping::Json;
  if (contentType.starts_with("text/html")) return Escaping::Html;
  return Escaping::None;
}

}  // namespace content_server
