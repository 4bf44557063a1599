#pragma once
// {{...}} substitutions in served text. Recognised names:
//   {{base:ROLE}}  base address of a role, e.g. http://127.0.0.1:40123
//   {{form:NAME}}  {{query:NAME}}  a request field (empty when absent)
//   {{segment:N}}  the N-th segment of the request path, 1-based (empty when absent)
//   {{token}}      a fresh access token, the same one everywhere in one answer
//   {{seq}}        a fresh number, the same one everywhere in one answer
// Anything else between braces is left as it stands, so page scripts are safe.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/Fields.h"

namespace content_server {

class Tokens;

// Values from the request are escaped for the kind of text they land in.
enum class Escaping { None, Json, Html };

struct TemplateContext {
  const std::map<std::string, std::string, std::less<>>* bases = nullptr;
  const FieldList* form = nullptr;
  const FieldList* query = nullptr;
  std::vector<std::string> segments;
  Tokens* tokens = nullptr;  // null: {{token}} and {{seq}} stay as they are
};

std::string ExpandTemplate(std::string_view text, const TemplateContext& context, Escaping escaping);

Escaping EscapingFor(std::string_view contentType);

}  // namespace content_server
