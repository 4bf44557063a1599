#include "server/Routes.h"

#include <fnmatch.h>

#include <boost/json.hpp>

#include "server/JsonFile.h"

namespace content_server {
namespace json = boost::json;
namespace {

bool ReadAnswer(const json::object& o, Answer& answer, const std::string& where, std::string& error) {
  if (const auto* s = o.if_contains("status")) {
    if (!s->is_int64() || s->as_int64() < 100 || s->as_int64() > 599) {
      error = where + ": \"status\" must be an integer from 100 to 599";
      return false;
    }
    answer.status = static_cast<int>(s->as_int64());
  }
  if (const auto* t = o.if_contains("type")) {
    if (!t->is_string()) {
      error = where + ": \"type\" must be a string";
      return false;
    }
    answer.contentType = t->as_string();
  }
  if (const auto* f = o.if_contains("file")) {
    if (!f->is_string() || f->as_string().empty()) {
      error = where + ": \"file\" must be a file name";
      return false;
    }
    answer.file = f->as_string();
  }
  if (const auto* b = o.if_contains("body")) {
    if (b->is_string()) {
      answer.body = b->as_string();
      if (answer.contentType.empty()) answer.contentType = "text/plain; charset=utf-8";
    } else {
      answer.body = json::serialize(*b);
      if (answer.contentType.empty()) answer.contentType = "application/json; charset=utf-8";
    }
  } else if (answer.file.empty() && answer.contentType.empty()) {
    answer.contentType = "text/plain; charset=utf-8";
  }
  return true;
}

bool ReadFields(const json::object& when, std::string_view key, FieldList& out, const std::string& where,
                std::string& error) {
  const auto* v = when.if_contains(key);
  if (!v) return true;
  if (!v->is_object()) {
    error = where + ": \"" + std::string(key) + "\" must be an object";
    return false;
  }
  for (const auto& item : v->as_object()) {
    if (!item.value().is_string()) {
      error = where + ": values of \"" + std::string(key) + "\" must be strings";
      return false;
    }
    out.emplace_back(std::string(item.key()), std::string(item.value().as_string()));
  }
  return true;
}

bool FieldsMatch(const FieldList& wanted, const FieldList& actual) {
  for (const auto& [name, value] : wanted) {
    const std::string* v = FindField(actual, name);
    if ((v ? *v : std::string{}) != value) return false;
  }
  return true;
}

}  // namespace

const Route* RouteTable::Match(const std::string& method, const std::string& path) const {
  const std::string m = method == "HEAD" ? "GET" : method;
  for (const auto& r : routes) {
    if (r.method != "*" && r.method != m) continue;
    if (::fnmatch(r.pattern.c_str(), path.c_str(), FNM_PATHNAME) == 0) return &r;
  }
  return nullptr;
}

const Answer& ChooseAnswer(const Route& route, const FieldList& form, const FieldList& query,
                           const std::vector<std::string>& segments) {
  FieldList numbered;
  for (size_t i = 0; i < segments.size(); ++i) numbered.emplace_back(std::to_string(i + 1), segments[i]);
  for (const auto& c : route.cases)
    if (FieldsMatch(c.form, form) && FieldsMatch(c.query, query) && FieldsMatch(c.segments, numbered))
      return c.answer;
  return route.answer;
}

std::optional<RouteTable> LoadRoutes(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return RouteTable{};
  auto doc = ReadJsonFile(file, error);
  if (!doc) return std::nullopt;
  const std::string name = file.string();
  if (!doc->is_object() || !doc->as_object().contains("routes") || !doc->as_object().at("routes").is_array()) {
    error = name + ": expected an object with a \"routes\" array";
    return std::nullopt;
  }
  if (!OnlyKeys(doc->as_object(), {"routes", "comment"}, name, error)) return std::nullopt;
  RouteTable table;
  size_t index = 0;
  for (const auto& item : doc->as_object().at("routes").as_array()) {
    const std::string where = name + ": route " + std::to_string(index++);
    if (!item.is_object()) {
      error = where + ": not an object";
      return std::nullopt;
    }
    const auto& o = item.as_object();
    if (!OnlyKeys(o, {"method", "path", "status", "body", "type", "file", "require_token", "unauthorized", "cases",
                      "comment"},
                  where, error))
      return std::nullopt;
    Route r;
    const auto* method = o.if_contains("method");
    const auto* path = o.if_contains("path");
    if (!method || !method->is_string() || !path || !path->is_string() || !path->as_string().starts_with("/")) {
      error = where + ": needs \"method\" and a \"path\" beginning with /";
      return std::nullopt;
    }
    r.method = method->as_string();
    if (r.method != "GET" && r.method != "POST" && r.method != "*") {
      error = where + ": \"method\" must be GET, POST or *";
      return std::nullopt;
    }
    r.pattern = path->as_string();
    if (const auto* t = o.if_contains("require_token")) {
      if (!t->is_bool()) {
        error = where + ": \"require_token\" must be true or false";
        return std::nullopt;
      }
      r.requireToken = t->as_bool();
    }
    if (!ReadAnswer(o, r.answer, where, error)) return std::nullopt;
    r.unauthorized.status = 401;
    r.unauthorized.body = R"({"message":"invalid_token"})";
    r.unauthorized.contentType = "application/json; charset=utf-8";
    if (const auto* u = o.if_contains("unauthorized")) {
      if (!u->is_object() || !OnlyKeys(u->as_object(), {"status", "body", "type", "file"}, where, error)) {
        if (error.empty()) error = where + ": \"unauthorized\" must be an object";
        return std::nullopt;
      }
      r.unauthorized = Answer{};
      if (!ReadAnswer(u->as_object(), r.unauthorized, where + " unauthorized", error)) return std::nullopt;
    }
    if (const auto* cases = o.if_contains("cases")) {
      if (!cases->is_array()) {
        error = where + ": \"cases\" must be an array";
        return std::nullopt;
      }
      size_t ci = 0;
      for (const auto& c : cases->as_array()) {
        const std::string cw = where + " case " + std::to_string(ci++);
        if (!c.is_object() || !OnlyKeys(c.as_object(), {"when", "status", "body", "type", "file"}, cw, error)) {
          if (error.empty()) error = cw + ": not an object";
          return std::nullopt;
        }
        RouteCase rc;
        const auto* when = c.as_object().if_contains("when");
        if (!when || !when->is_object() || !OnlyKeys(when->as_object(), {"form", "query", "segment"}, cw, error)) {
          if (error.empty()) error = cw + ": needs a \"when\" object";
          return std::nullopt;
        }
        if (!ReadFields(when->as_object(), "form", rc.form, cw, error) ||
            !ReadFields(when->as_object(), "query", rc.query, cw, error) ||
            !ReadFields(when->as_object(), "segment", rc.segments, cw, error) ||
            !ReadAnswer(c.as_object(), rc.answer, cw, error))
          return std::nullopt;
        r.cases.push_back(std::move(rc));
      }
    }
    table.routes.push_back(std::move(r));
  }
  return table;
}

}  // namespace content_server
