/*
 * Turns the JSON text of a script into a list of typed steps, or into one message that names the
 * file and, for a bad step, its number. ParseScript checks the text as a whole and hands the list
 * elements to ReadStep, which looks the action up in the Actions table, refuses keys that action
 * does not take, and reads the fields through a StepReader. The reader remembers the first error
 * while reading goes on, so a step counts only after ReadStep has asked the reader at the end.
 * Nothing is run here.
 */
#include "app/PlayerScript.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>

#include "engine/json/Json.h"

namespace storybook {
namespace {

constexpr double kMaxSeconds = 7 * 24 * 3600.0;
// Counted in bytes, not characters, so accented text reaches it sooner. The error messages spell
// out 1000 and must change with it.
constexpr std::size_t kMaxText = 1000;

// One row per action a script can name. A key that ReadStep's switch reads but `keys` leaves out
// would be refused before it is read.
struct ActionInfo {
  std::string_view name;
  ScriptStep::Action action;
  std::initializer_list<std::string_view> keys;  // besides action, at, after, if
};

// A new action needs a row here and a case in ReadStep. Too many rows for the array size do not
// compile, but too few leave empty rows at the end without an error.
const std::array<ActionInfo, 17>& Actions() {
  using A = ScriptStep::Action;
  static const std::array<ActionInfo, 17> kActions = {{
      {"tap", A::Tap, {"path"}},
      {"press", A::Press, {"path"}},
      {"release", A::Release, {"path"}},
      {"drag", A::Drag, {"path", "to", "by", "frames"}},
      {"back", A::Back, {}},
      {"wait-scene", A::WaitScene, {"scene", "timeout"}},
      {"wait-active", A::WaitActive, {"path", "timeout", "tappable"}},
      {"wait-browser", A::WaitBrowser, {"contains", "timeout"}},
      {"browser-close", A::BrowserClose, {}},
      {"screenshot", A::Screenshot, {"file"}},
      {"quit", A::Quit, {}},
      {"set-pref", A::SetPref, {"key", "value"}},
      {"log", A::Log, {"text"}},
      {"expect", A::Expect,
       {"active", "inactive", "tappable", "scene", "pref", "value", "kind", "event", "service", "params", "timeout"}},
      {"open-scene", A::OpenScene, {"scene"}},
      {"wait-real", A::WaitReal, {"seconds"}},
      {"answer-gate", A::AnswerGate, {"answer", "timeout"}},
  }};
  return kActions;
}

// Reads the fields of one step and holds its error. An empty result can mean an absent optional
// field or a bad one; only ok() tells them apart. It refers to the step's object, which must
// outlive it.
class StepReader {
 public:
  StepReader(const boost::json::object& o, std::string where) : o_(o), where_(std::move(where)) {}
  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }
  // Keeps the first message only, so a follow-on complaint cannot hide the cause.
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = where_ + ": " + what;
  }

  std::optional<std::string> Text(std::string_view key, bool required) {
    const boost::json::value* v = o_.if_contains(key);
    if (!v) {
      if (required) Fail("needs \"" + std::string(key) + "\"");
      return std::nullopt;
    }
    if (!v->is_string() || v->as_string().empty() || v->as_string().size() > kMaxText) {
      Fail("\"" + std::string(key) + "\" must be text of 1 to 1000 bytes");
      return std::nullopt;
    }
    return std::string(v->as_string());
  }
  // With min 0, `minInclusive` decides whether 0 passes: it does for "at" and "after", not for the
  // timeout of a wait. The upper limit is a week: 604800 passes, 604801 is out of range.
  std::optional<double> Seconds(std::string_view key, double min, bool minInclusive) {
    const boost::json::value* v = o_.if_contains(key);
    if (!v) return std::nullopt;
    double d = 0;
    if (v->is_int64()) d = static_cast<double>(v->as_int64());
    else if (v->is_double()) d = v->as_double();
    else {
      Fail("\"" + std::string(key) + "\" must be a number of seconds");
      return std::nullopt;
    }
    if (!std::isfinite(d) || (minInclusive ? d < min : d <= min) || d > kMaxSeconds) {
      Fail("\"" + std::string(key) + "\" is out of range");
      return std::nullopt;
    }
    return d;
  }
  // Takes the object as an argument because the scene may sit in the nested "if" object, while
  // errors still go to the step. The JSON type decides: "3" is a scene named 3, 3 is build index
  // 3, and 3.0 is refused. Indexes run from 0 to 99999; whether the build list has such a scene is
  // not checked here.
  std::optional<SceneRef> Scene(const boost::json::object& o, std::string_view key) {
    const boost::json::value* v = o.if_contains(key);
    if (!v) {
      Fail("needs \"" + std::string(key) + "\"");
      return std::nullopt;
    }
    SceneRef ref;
    if (v->is_string() && !v->as_string().empty() && v->as_string().size() <= kMaxText) {
      ref.name = std::string(v->as_string());
    } else if (v->is_int64() && v->as_int64() >= 0 && v->as_int64() < 100000) {
      ref.index = static_cast<int>(v->as_int64());
    } else {
      Fail("\"" + std::string(key) + "\" must be a scene name (text) or a build index (a whole number)");
      return std::nullopt;
    }
    return ref;
  }

 private:
  const boost::json::object& o_;
  std::string where_;
  std::string error_;
};

// Exactly one key is allowed, so the order of the tests below cannot decide between two
// conditions. On an empty result the reader has the error, which makes ReadStep refuse the step
// instead of dropping its condition.
std::optional<ScriptCondition> ReadCondition(const boost::json::value& v, StepReader& r) {
  if (!v.is_object() || v.as_object().size() != 1) {
    r.Fail("\"if\" must be an object with one of \"scene\", \"active\", \"inactive\" or \"tappable\"");
    return std::nullopt;
  }
  const boost::json::object& o = v.as_object();
  ScriptCondition c;
  if (o.contains("scene")) {
    c.kind = ScriptCondition::Kind::Scene;
    const auto s = r.Scene(o, "scene");
    if (!s) return std::nullopt;
    c.scene = *s;
    return c;
  }
  for (const auto& [key, kind] : {std::pair{"active", ScriptCondition::Kind::Active},
                                  std::pair{"inactive", ScriptCondition::Kind::Inactive},
                                  std::pair{"tappable", ScriptCondition::Kind::Tappable}}) {
    if (const boost::json::value* p = o.if_contains(key)) {
      if (!p->is_string() || p->as_string().empty() || p->as_string().size() > kMaxText) {
        r.Fail(std::string("\"if\": \"") + key + "\" must be an object path");
        return std::nullopt;
      }
      c.kind = kind;
      c.path = std::string(p->as_string());
      return c;
    }
  }
  r.Fail("\"if\" must be an object with one of \"scene\", \"active\", \"inactive\" or \"tappable\"");
  return std::nullopt;
}

void ReadExpectation(const boost::json::object& o, StepReader& r, ScriptExpectation& e) {
  using K = ScriptExpectation::Kind;
  // A step with both "active" and "scene" counts 2 and one with neither these nor the others
  // counts 0; both are refused, so the branches below deal with a single kind.
  int kinds = 0;
  for (const char* key : {"active", "inactive", "tappable", "scene", "pref", "event"}) kinds += o.contains(key) ? 1 : 0;
  if (kinds != 1) {
    r.Fail("expect needs one of \"active\", \"inactive\", \"tappable\", \"scene\", \"pref\" or \"event\"");
    return;
  }
  const bool pref = o.contains("pref"), event = o.contains("event");
  if (!pref && (o.contains("value") || o.contains("kind")))
    r.Fail("\"value\" and \"kind\" belong to an expected \"pref\"");
  if (!event && (o.contains("service") || o.contains("params")))
    r.Fail("\"service\" and \"params\" belong to an expected \"event\"");
  if (o.contains("scene")) {
    e.kind = K::Scene;
    if (auto sc = r.Scene(o, "scene")) e.scene = *sc;
    return;
  }
  // For a pref, `path` holds the key of the pref, not an object path.
  for (const auto& [key, kind] : {std::pair{"active", K::Active}, std::pair{"inactive", K::Inactive},
                                  std::pair{"tappable", K::Tappable}, std::pair{"pref", K::Pref}})
    if (o.contains(key)) {
      e.kind = kind;
      if (auto t = r.Text(key, true)) e.path = *t;
    }
  if (event) {
    // A name, or a list of names any of which will do (the network that answers may vary).
    e.kind = K::Event;
    const boost::json::value& v = o.at("event");
    if (v.is_array()) {
      // Unfit entries are skipped here and show up in the size comparison below: ["a", 5] leaves
      // one name for two entries.
      for (const boost::json::value& n : v.as_array())
        if (n.is_string() && !n.as_string().empty() && n.as_string().size() <= kMaxText) e.names.emplace_back(n.as_string());
      if (e.names.size() != v.as_array().size() || e.names.empty() || e.names.size() > 16)
        r.Fail("\"event\" must be a name or a list of 1 to 16 names");
    } else if (auto t = r.Text("event", true)) {
      e.names.push_back(*t);
    }
    // Joins the names for Describe, which adds the outer quotes: the names a and b become a" or "b
    // here, and event "a" or "b" there.
    for (const std::string& n : e.names) e.path += (e.path.empty() ? "" : "\" or \"") + n;
  }
  if (pref) {
    // Optional, and unlike most texts in a script it may be empty. Whole numbers are not held to
    // 32 bits here, as they are in set-pref.
    if (const boost::json::value* v = o.if_contains("value")) {
      if (!(v->is_int64() || v->is_double() || v->is_string()) || (v->is_string() && v->as_string().size() > kMaxText))
        r.Fail("\"value\" must be a whole number, a decimal or text up to 1000 bytes");
      else e.value = *v;
    }
    if (auto k = r.Text("kind", false)) {
      using P = ScriptExpectation::PrefKind;
      if (*k == "int") e.prefKind = P::Int;
      else if (*k == "float") e.prefKind = P::Float;
      else if (*k == "text") e.prefKind = P::Text;
      else r.Fail("\"kind\" must be \"int\", \"float\" or \"text\"");
    }
  }
  if (event) {
    if (auto sv = r.Text("service", false)) {
      if (*sv != "events" && *sv != "progression") r.Fail("\"service\" must be \"events\" or \"progression\"");
      else e.service = *sv;
    }
    if (const boost::json::value* p = o.if_contains("params")) {
      if (!p->is_object() || p->as_object().size() > 64) r.Fail("\"params\" must be an object of at most 64 fields");
      else e.params = p->as_object();
    }
  }
}

// Problems that leave nothing sensible to read (not an object, no known action, a key the action
// does not take) return at once; the rest gather in the reader until the end.
Result<ScriptStep> ReadStep(const boost::json::value& v, int number, std::string_view fileName) {
  const std::string where = std::string(fileName) + ": step " + std::to_string(number);
  if (!v.is_object()) return Result<ScriptStep>::Failure(where + ": must be a JSON object");
  const boost::json::object& o = v.as_object();
  StepReader r(o, where);
  const auto actionName = r.Text("action", true);
  if (!actionName) return Result<ScriptStep>::Failure(r.error());
  const ActionInfo* info = nullptr;
  for (const ActionInfo& a : Actions())
    if (a.name == *actionName) info = &a;
  if (!info) return Result<ScriptStep>::Failure(where + ": unknown action \"" + *actionName + "\"");
  // A misspelt key such as "timout" stops the script here; otherwise it would be ignored and the
  // default would quietly apply. The key is cut to 80 bytes to keep the message short.
  for (const auto& [key, unused] : o) {
    (void)unused;
    bool known = key == "action" || key == "at" || key == "after" || key == "if";
    for (std::string_view k : info->keys) known = known || key == k;
    if (!known)
      return Result<ScriptStep>::Failure(where + " (" + *actionName + "): unknown key \"" + std::string(key).substr(0, 80) + "\"");
  }

  ScriptStep s;
  s.action = info->action;
  s.number = number;
  s.at = r.Seconds("at", 0, true);
  s.after = r.Seconds("after", 0, true);
  if (s.at && s.after) r.Fail("give \"at\" or \"after\", not both");
  if (const boost::json::value* c = o.if_contains("if")) s.when = ReadCondition(*c, r);

  using A = ScriptStep::Action;
  switch (s.action) {
    case A::Tap:
    case A::Press:
    case A::Release:
      if (auto p = r.Text("path", true)) s.path = *p;
      break;
    case A::WaitActive:
      if (auto p = r.Text("path", true)) s.path = *p;
      if (const boost::json::value* t = o.if_contains("tappable")) {
        if (!t->is_bool()) r.Fail("\"tappable\" must be true or false");
        else s.tappable = t->as_bool();
      }
      break;
    case A::Drag: {
      if (auto p = r.Text("path", true)) s.path = *p;
      const bool hasTo = o.contains("to"), hasBy = o.contains("by");
      if (hasTo == hasBy) r.Fail("drag needs one of \"to\" (an object path) or \"by\" ([dx, dy] in screen pixels)");
      if (hasTo) {
        if (auto t = r.Text("to", true)) s.to = *t;
      }
      if (hasBy) {
        const boost::json::value& b = o.at("by");
        const boost::json::array* a = b.if_array();
        // Takes 12 as well as 12.5, up to 100000 pixels either way; `out` may be written even when
        // the result is false.
        auto num = [](const boost::json::value& e, float& out) {
          if (e.is_int64()) out = static_cast<float>(e.as_int64());
          else if (e.is_double() && std::isfinite(e.as_double())) out = static_cast<float>(e.as_double());
          else return false;
          return std::fabs(out) <= 100000.0f;
        };
        float dx = 0, dy = 0;
        if (!a || a->size() != 2 || !num((*a)[0], dx) || !num((*a)[1], dy)) r.Fail("\"by\" must be [dx, dy]");
        else s.by = std::pair{dx, dy};
      }
      if (const boost::json::value* f = o.if_contains("frames")) {
        if (!f->is_int64() || f->as_int64() < 1 || f->as_int64() > 600) r.Fail("\"frames\" must be 1 to 600");
        else s.frames = static_cast<int>(f->as_int64());
      }
      break;
    }
    case A::WaitScene:
      if (auto sc = r.Scene(o, "scene")) s.scene = *sc;
      break;
    case A::WaitBrowser:
      if (auto c = r.Text("contains", false)) s.text = *c;
      break;
    case A::Screenshot:
      if (auto f = r.Text("file", true)) {
        // A name inside the screenshots folder: relative, no "..", a PNG.
        const std::filesystem::path p(*f);
        // "menu/a.png" passes. "/a.png" is not relative, "a.PNG" has another extension, and ".png"
        // counts as a name without an extension. The loop compares whole path parts, so "a..b.png"
        // passes too while "a/../b.png" does not.
        bool inside = !p.empty() && p.is_relative() && p.has_filename() && p.extension() == ".png";
        for (const auto& part : p) inside = inside && part != ".." && part != ".";
        if (!inside) r.Fail("\"file\" must be a relative .png path inside the screenshots folder, without \"..\"");
        else s.file = *f;
      }
      break;
    case A::SetPref: {
      if (auto k = r.Text("key", true)) s.key = *k;
      const boost::json::value* val = o.if_contains("value");
      // Checked by hand because Text refuses the empty string, which is a valid value here.
      // 2147483647 passes and 2147483648 does not.
      if (!val || !(val->is_int64() || val->is_double() || val->is_string()) ||
          (val->is_int64() && (val->as_int64() < INT32_MIN || val->as_int64() > INT32_MAX)) ||
          (val->is_string() && val->as_string().size() > kMaxText))
        r.Fail("set-pref needs \"value\": a 32-bit whole number, a decimal or text up to 1000 bytes");
      else
        s.value = *val;
      break;
    }
    case A::Log:
      if (auto t = r.Text("text", true)) s.text = *t;
      break;
    case A::Expect:
      ReadExpectation(o, r, s.expect);
      // An expect without "timeout" gets 0, not the step's own default, and unlike the waits below
      // it may also ask for 0.
      s.timeout = 0;
      if (auto t = r.Seconds("timeout", 0, true)) s.timeout = *t;
      break;
    case A::OpenScene:
      if (auto sc = r.Scene(o, "scene")) s.scene = *sc;
      break;
    case A::WaitReal:
      // Seconds says nothing about an absent key, so a missing one has to be caught first.
      if (!o.contains("seconds")) r.Fail("needs \"seconds\"");
      else if (auto t = r.Seconds("seconds", 0, true)) s.seconds = *t;
      break;
    case A::AnswerGate: {
      const auto a = r.Text("answer", true);
      // A missing answer compares unequal to each word and falls through; Text has already
      // reported it.
      if (a == "right") s.gateAnswer = ScriptStep::GateAnswer::Right;
      else if (a == "wrong") s.gateAnswer = ScriptStep::GateAnswer::Wrong;
      else if (a == "close") s.gateAnswer = ScriptStep::GateAnswer::Close;
      else if (a) r.Fail("\"answer\" must be \"right\", \"wrong\" or \"close\"");
      break;
    }
    case A::Back:
    case A::Quit:
    case A::BrowserClose:
      break;
  }
  // Here 0 is refused. Without "timeout" the step keeps the default it was created with.
  if (s.action == A::WaitScene || s.action == A::WaitActive || s.action == A::WaitBrowser ||
      s.action == A::AnswerGate)
    if (auto t = r.Seconds("timeout", 0, false)) s.timeout = *t;
  // The one place where the errors gathered by the reader after the key check become a failure; a
  // field read added below it would go unchecked.
  if (!r.ok()) return Result<ScriptStep>::Failure(r.error());
  return s;
}

}  // namespace

std::string SceneRef::Describe() const { return name ? "\"" + *name + "\"" : "index " + std::to_string(index); }

std::string ScriptExpectation::Describe() const {
  switch (kind) {
    case Kind::Active: return "\"" + path + "\" active";
    case Kind::Inactive: return "\"" + path + "\" inactive";
    case Kind::Tappable: return "\"" + path + "\" tappable";
    case Kind::Scene: return "scene " + scene.Describe() + " active";
    case Kind::Pref: return "pref \"" + path + "\"";
    case Kind::Event: return "event \"" + path + "\"";
  }
  return "?";
}

// Searches the same table the parser uses, so the result is the word a script writes.
std::string_view ActionName(ScriptStep::Action action) {
  for (const ActionInfo& a : Actions())
    if (a.action == action) return a.name;
  return "?";
}

// Stops at the first bad step, so a script is taken whole or not at all. An empty list is valid
// and gives no steps. The size is checked before parsing, so an oversized text costs no parsing
// work.
Result<std::vector<ScriptStep>> ParseScript(std::string_view text, std::string_view fileName) {
  using Steps = Result<std::vector<ScriptStep>>;
  if (text.size() > kMaxScriptBytes) return Steps::Failure(std::string(fileName) + ": larger than 1 MiB");
  const auto parsed = engine::json::Parse(text);
  if (!parsed) return Steps::Failure(std::string(fileName) + ": not valid JSON");
  const boost::json::array* list = parsed->if_array();
  if (!list) return Steps::Failure(std::string(fileName) + ": a script is a JSON list of steps");
  if (list->size() > kMaxScriptSteps)
    return Steps::Failure(std::string(fileName) + ": more than " + std::to_string(kMaxScriptSteps) + " steps");
  std::vector<ScriptStep> steps;
  int number = 0;
  for (const boost::json::value& v : *list) {
    Result<ScriptStep> step = ReadStep(v, ++number, fileName);
    if (!step) return Steps::Failure(step.error());
    steps.push_back(std::move(*step));
  }
  return steps;
}

}  // namespace storybook
