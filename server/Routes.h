#pragma once
// A role's routes file (routes.json in its folder): the dynamic answers of the role, matched before
// (POST) or after (GET) its files. Format:
//   {"routes": [
//     {"method": "POST", "path": "/api/app/user/create",       // path: glob, '*' stays inside a segment
//      "status": 200, "body": {...} | "text", "type": "...",     // or "file": "answers/user.json"
//      "require_token": true,                                    // x-access-token must be one we issued
//      "unauthorized": {"status": 401, "body": {...}},
//      "cases": [{"when": {"form": {"code": "1234"}}, "status": 200, "body": ...}]}  // first match wins
//   ]}
// "when" may test "form" and "query" fields and path "segment"s ({"5": ""}: the fifth segment is empty).
// Bodies and file names go through Template.h substitutions.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/Fields.h"

namespace content_server {

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType;  // empty: from the file's extension
  std::string file;         // relative to the role folder; empty: use body
};

struct RouteCase {
  FieldList form;   // every listed field must equal (an absent field counts as "")
  FieldList query;
  FieldList segments;  // 1-based segment number as text -> value
  Answer answer;
};

struct Route {
  std::string method;  // "GET" (HEAD too), "POST" or "*"
  std::string pattern;
  bool requireToken = false;
  Answer answer;
  Answer unauthorized;
  std::vector<RouteCase> cases;
};

struct RouteTable {
  std::vector<Route> routes;
  const Route* Match(const std::string& method, const std::string& path) const;
};

// A missing file gives an empty table; a malformed one gives nullopt and `error`.
std::optional<RouteTable> LoadRoutes(const std::filesystem::path& file, std::string& error);

// The answer of `route` for a request with these fields.
const Answer& ChooseAnswer(const Route& route, const FieldList& form, const FieldList& query,
                           const std::vector<std::string>& segments);

}  // namespace content_server
