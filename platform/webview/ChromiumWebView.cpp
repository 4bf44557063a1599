/*
 * Drives each web view as one page target of a shared browser, sending DevTools calls and turning
 * replies and events into notices, script results and pictures. The first load or script opens the
 * target: it is created, attached, given its event domains and size, and then the steps that
 * waited for it run. What a view knows sits in a shared State. Browser callbacks that use it hold
 * it weakly, since replies can arrive after the view has gone. The registry shared with the
 * service holds plain pointers, which views add and remove themselves.
 */
#include "platform/webview/ChromiumWebView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "platform/webview/ScreencastFrame.h"

namespace platform {
namespace {

namespace json = boost::json;

// A missing key and a value of another type both give "", so callers need to test only for
// emptiness.
std::string Text(const json::object& o, const char* key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The pointer leads into `o` and is valid only while `o` lives unchanged; null when the key is
// missing or holds something other than an object.
const json::object* Object(const json::object& o, const char* key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_object() ? &v->as_object() : nullptr;
}

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The web view's error codes for the browser's network errors.
int ErrorCode(const std::string& errorText) {
  // Matched against the whole text, so "net::ERR_TIMED_OUT" gives -8 while a longer message that
  // merely contains it falls through to -1.
  static constexpr std::array<std::pair<const char*, int>, 6> kCodes{{{"net::ERR_NAME_NOT_RESOLVED", -2},
                                                                       {"net::ERR_CONNECTION_REFUSED", -6},
                                                                       {"net::ERR_CONNECTION_RESET", -6},
                                                                       {"net::ERR_TIMED_OUT", -8},
                                                                       {"net::ERR_CONNECTION_TIMED_OUT", -8},
                                                                       {"net::ERR_FILE_NOT_FOUND", -14}}};
  for (const auto& [text, code] : kCodes)
    if (errorText == text) return code;
  return -1;
}

// A script's value as text: strings as they are, other values as JSON, undefined and null as "".
std::string ValueText(const json::object& remote) {
  const std::string type = Text(remote, "type");
  const json::value* value = remote.if_contains("value");
  // A result without a "value" field ends here too, as NaN does, because the browser reports it in
  // another field.
  if (type == "undefined" || !value || value->is_null()) return "";
  if (value->is_string()) return std::string(value->as_string());
  if (value->is_bool()) return value->as_bool() ? "true" : "false";
  return engine::json::Serialize(*value);
}

}  // namespace

// Held by shared_ptr so that callbacks can take weak references to it; weak_from_this works only
// because the view creates it with make_shared.
struct ChromiumWebView::State : std::enable_shared_from_this<State> {
  // One script result still due to its caller. `answered` is set before `done` is called or
  // posted, so a reply, a closing browser and the view's release cannot each deliver it.
  struct Owed {
    std::function<void(const WebViewScriptResult&)> done;
    bool answered = false;
  };
  // Goes from None to Creating on first need, then to Ready or Failed. A Ready target can still
  // fail later, and nothing leads back to None, so a failed view is not opened again.
  enum class Target { None, Creating, Ready, Failed };

  std::shared_ptr<devtools::SharedBrowser> browser;
  std::shared_ptr<LaterFrameQueue> queue;
  WebViewNotices notices;
  WebViewFrame frame;
  std::string url;
  bool visible = false;
  bool alive = true;
  Target target = Target::None;
  std::string targetId, sessionId, failure;
  std::vector<std::function<void()>> waiting;  // run once the target is ready or has failed
  int subscription = 0, closedListener = 0;
  int generation = 0;  // the browser start the target and subscriptions belong to
  // The load under way.
  uint64_t loads = 0;
  // Request id of the main document, so that a failed image or script is not taken for a failed
  // page.
  std::string documentRequest;
  int status = 0;
  // Both are cleared by each navigation. Once either is set, later page events no longer report an
  // outcome for that load.
  bool errored = false, finished = false;
  std::vector<std::shared_ptr<Owed>> owed;
  // What the browser was last told, whereas `visible` is what the caller wants; the two differ
  // while the target is still opening.
  bool screencasting = false;
  WebViewPicture picture;

  devtools::DevToolsClient& client() { return browser->client(); }

  // Notices, called from the client's callbacks (a later frame than the call that caused them).
  void Started(const std::string& u) {
    if (auto fn = notices.pageStarted; alive && fn) fn(Cut(u, kMaxWebViewNoticeTextBytes));
  }
  void Finished(int code, const std::string& u) {
    if (auto fn = notices.pageFinished; alive && fn) fn(code, Cut(u, kMaxWebViewNoticeTextBytes));
  }
  void Error(int code, const std::string& message) {
    engine::Debug::LogWarning("Web view: " + url + ": " + message);
    if (auto fn = notices.pageError; alive && fn) fn(code, Cut(message, kMaxWebViewNoticeTextBytes));
  }

  void Answer(const std::shared_ptr<Owed>& o, WebViewScriptResult result) {
    if (o->answered) return;
    o->answered = true;
    // Off the list before `done` runs, so a callback that evaluates another script adds to a list
    // that is already up to date.
    std::erase(owed, o);
    result.data = Cut(std::move(result.data), kMaxWebViewResultBytes);
    if (o->done) engine::RunGuarded("a web-view script result", [&] { o->done(result); });
  }

  // Runs `fn` once the target exists: now when it does, in a later frame when it has failed.
  void WhenReady(std::function<void()> fn) {
    if (target == Target::Ready) return fn();
    if (target == Target::Failed) {
      // The strong reference keeps the State until that frame, so `alive` has to tell whether the
      // view itself is still there. `fn` runs with a failed target and must check for that itself.
      queue->Post([self = shared_from_this(), fn = std::move(fn)] {
        if (self->alive) fn();
      });
      return;
    }
    // Queued before Open, so the step is already in the list whenever Ready runs.
    waiting.push_back(std::move(fn));
    if (target == Target::None) Open();
  }

  void Ready(Target result, const std::string& why = "") {
    target = result;
    failure = why;
    if (result == Target::Failed) engine::Debug::LogWarning("Web view: no page target: " + why);
    // The target is settled and the list emptied before any step runs. A step that calls WhenReady
    // again therefore runs at once or is posted, and never changes the vector being walked.
    std::vector<std::function<void()>> run = std::move(waiting);
    waiting.clear();
    for (auto& fn : run)
      if (alive) engine::RunGuarded("a web-view step", fn);
  }

  void Open() {
    target = Target::Creating;
    // A browser that closed since (crashed, killed) is started again for a new view.
    devtools::DevToolsClient& c = browser->running();
    // Read after running(), which may have started a new browser. The destructor compares it, so
    // that ids from an older browser are not used on a newer one.
    generation = browser->generation();
    std::weak_ptr<State> weak = weak_from_this();
    subscription = c.Subscribe([weak](const devtools::Event& e) {
      if (auto s = weak.lock(); s && s->alive) s->OnEvent(e);
    });
    closedListener = c.OnClosed([weak](const std::string& why) {
      auto s = weak.lock();
      if (!s || !s->alive) return;
      // Only a load under way turns into a page error; a page that had already finished loading
      // just loses its target.
      const bool loading = s->loads > 0 && !s->finished && !s->errored;
      s->target = Target::Failed;
      s->failure = why;
      if (loading) {
        s->errored = true;
        s->Error(-1, "the browser closed: " + why);
      }
      // Walks a copy, because Answer erases from `owed` while the loop runs.
      for (auto o : std::vector(s->owed)) s->Answer(o, {"browser closed", ""});
    });
    const bool headless = browser->headless();
    json::object params{{"url", "about:blank"}};
    if (!headless) {
      params["newWindow"] = true;
      params["background"] = true;
    }
    c.Call("Target.createTarget", std::move(params), "", [weak, &c, headless](const devtools::Reply& r) {
      auto s = weak.lock();
      const std::string created = r.ok ? Text(r.result, "targetId") : std::string();
      if (!s || !s->alive) {
        // The view went before its target id was known, so its destructor could not close this
        // target; it is closed here instead of being left without an owner.
        if (!created.empty()) c.Call("Target.closeTarget", {{"targetId", created}}, "", {});
        return;
      }
      if (created.empty()) return s->Ready(Target::Failed, r.ok ? "no target" : r.error);
      s->targetId = created;
      s->Attach(headless);
    });
  }

  void Attach(bool headless) {
    devtools::DevToolsClient& c = client();
    std::weak_ptr<State> weak = weak_from_this();
    // With "flatten" the page's events come over the same connection marked with the session id,
    // which is what OnEvent sorts them by.
    c.Call("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, "", [weak, headless](const devtools::Reply& a) {
      if (auto s = weak.lock(); s && s->alive) s->Attached(a, headless);
    });
  }

  void Attached(const devtools::Reply& a, bool headless) {
    sessionId = a.ok ? Text(a.result, "sessionId") : "";
    if (sessionId.empty()) return Ready(Target::Failed, a.error);
    devtools::DevToolsClient& c = client();
    // The browser sends Page and Network events only after these calls, and they must come before
    // the waiting steps, which may navigate at once.
    c.Call("Page.enable", {}, sessionId, {});
    c.Call("Network.enable", {}, sessionId, {});
    if (!headless)
      // The page is drawn by the app, not in a window of its own.
      c.Call("Browser.getWindowForTarget", {{"targetId", targetId}}, "", [&c](const devtools::Reply& w) {
        if (const json::value* id = w.ok ? w.result.if_contains("windowId") : nullptr)
          c.Call("Browser.setWindowBounds", {{"windowId", *id}, {"bounds", {{"windowState", "minimized"}}}}, "", {});
      });
    // The size is set before the waiting steps run, so the first page is laid out at the right
    // size. Show only records its wish while the target is opening, and the last line here makes
    // up for it.
    ApplyFrame();
    Ready(Target::Ready);
    if (visible) Screencast(true);
  }

  void ApplyFrame() {
    if (sessionId.empty()) return;
    const int w = static_cast<int>(std::lround(frame.width)), h = static_cast<int>(std::lround(frame.height));
    // A size that rounds to zero is not sent and the earlier one stays in force: 0.4 rounds to 0
    // and is skipped, 320.5 becomes 321. The scale factor of 1 keeps page pixels equal to view
    // pixels, which DispatchPointer relies on.
    if (w <= 0 || h <= 0) return;
    client().Call("Emulation.setDeviceMetricsOverride",
                  {{"width", w}, {"height", h}, {"deviceScaleFactor", 1}, {"mobile", false}}, sessionId, {});
  }

  void Screencast(bool on) {
    if (sessionId.empty() || on == screencasting) return;
    screencasting = on;
    if (on) {
      json::object p{{"format", "jpeg"}, {"quality", 70}, {"everyNthFrame", 1}};
      if (frame.width >= 1 && frame.height >= 1) {
        p["maxWidth"] = static_cast<int>(frame.width);
        p["maxHeight"] = static_cast<int>(frame.height);
      }
      client().Call("Page.startScreencast", std::move(p), sessionId, {});
    } else {
      client().Call("Page.stopScreencast", {}, sessionId, {});
    }
  }

  void Navigate(const std::string& address) {
    if (target == Target::Failed) {
      errored = true;
      return Error(-1, "the browser is not available: " + failure);
    }
    // Numbers the load so that a late reply can be told apart: if a second Load makes this 2, the
    // reply to the first still carries 1 and is ignored.
    const uint64_t load = ++loads;
    documentRequest.clear();
    status = 0;
    errored = finished = false;
    std::weak_ptr<State> weak = weak_from_this();
    client().Call("Page.navigate", {{"url", address}}, sessionId, [weak, load, address](const devtools::Reply& r) {
      auto s = weak.lock();
      if (!s || !s->alive || load != s->loads || s->errored) return;
      // The call can succeed and still report a failed navigation in "errorText", so both places
      // are checked.
      const std::string error = r.ok ? Text(r.result, "errorText") : r.error;
      if (!error.empty()) {
        s->errored = true;
        return s->Error(ErrorCode(error), error);
      }
      s->Started(address);
    });
  }

  void OnEvent(const devtools::Event& e) {
    // The subscription also sees events of other sessions. A crash is recognised by its target id
    // instead, since it is not reported on the page's own session.
    if (sessionId.empty() || e.sessionId != sessionId) {
      if (e.method == "Target.targetCrashed" && Text(e.params, "targetId") == targetId && !targetId.empty()) {
        target = Target::Failed;
        failure = "the page crashed";
        if (loads > 0 && !finished && !errored) {
          errored = true;
          Error(-1, failure);
        }
      }
      return;
    }
    const std::string& m = e.method;
    if (m == "Page.screencastFrame") return OnPicture(e.params);
    // Until the first navigation the events belong to about:blank, whose load must not count as a
    // finished page.
    if (loads == 0) return;
    if (m == "Network.requestWillBeSent") {
      // The main frame has the same id as its target; a document inside an iframe has another
      // frame id and is passed over.
      if (Text(e.params, "type") == "Document" && Text(e.params, "frameId") == targetId)
        documentRequest = Text(e.params, "requestId");
    } else if (m == "Network.responseReceived") {
      if (Text(e.params, "type") != "Document" || Text(e.params, "frameId") != targetId) return;
      if (const json::object* response = Object(e.params, "response"))
        if (const json::value* code = response->if_contains("status"); code && code->is_number())
          status = static_cast<int>(code->to_number<double>());
    } else if (m == "Network.loadingFailed") {
      if (errored || finished || Text(e.params, "requestId") != documentRequest || documentRequest.empty()) return;
      // A canceled request, such as one replaced by a newer navigation, is not a page error.
      if (const json::value* canceled = e.params.if_contains("canceled"); canceled && canceled->is_bool() && canceled->as_bool())
        return;
      errored = true;
      const std::string error = Text(e.params, "errorText");
      Error(ErrorCode(error), error.empty() ? "the page did not load" : error);
    } else if (m == "Page.frameNavigated") {
      const json::object* f = Object(e.params, "frame");
      if (!f || f->if_contains("parentId")) return;
      // Catches a load that ended on the browser's error page without an earlier failure report.
      // Frames with a parent were left out above, so a broken iframe does not fail the page.
      if (Text(*f, "url").starts_with("chrome-error:") && !errored && !finished) {
        errored = true;
        Error(-1, "the page did not load: " + Text(*f, "unreachableUrl"));
      }
    } else if (m == "Page.loadEventFired") {
      // Also fired for the browser's own error page: only a load that did not fail counts.
      if (errored || finished) return;
      finished = true;
      // A 404 page that loads is finished with 404, not an error. When no response gave a status
      // it is still 0, and 200 is reported.
      Finished(status > 0 ? status : 200, url);
    }
  }

  void OnPicture(const json::object& p) {
    // Acknowledged even when hidden or unreadable, because the browser holds back further frames
    // until it hears back. This "sessionId" numbers the screencast frame and is not the DevTools
    // session.
    if (const json::value* id = p.if_contains("sessionId"))
      client().Call("Page.screencastFrameAck", {{"sessionId", *id}}, sessionId, {});
    if (!visible) return;
    std::optional<std::vector<uint8_t>> jpeg = ScreencastJpeg(p);
    if (!jpeg) return;
    // Each frame gets a new buffer, so a picture handed out earlier keeps its own bytes.
    picture.jpeg = std::make_shared<const std::vector<uint8_t>>(std::move(*jpeg));
    ++picture.serial;
  }
};

// Does not touch the browser; the target is opened by the first Load or EvaluateJavaScript.
ChromiumWebView::ChromiumWebView(std::shared_ptr<devtools::SharedBrowser> browser,
                                 std::shared_ptr<LaterFrameQueue> queue,
                                 std::shared_ptr<std::vector<ChromiumWebView*>> registry)
    : state_(std::make_shared<State>()), registry_(std::move(registry)) {
  state_->browser = std::move(browser);
  state_->queue = std::move(queue);
  registry_->push_back(this);
}

ChromiumWebView::~ChromiumWebView() {
  std::erase(*registry_, this);
  State& s = *state_;
  s.alive = false;
  // Results still owed are handed back in a later frame, exactly once.
  for (const std::shared_ptr<State::Owed>& o : s.owed) {
    if (o->answered) continue;
    o->answered = true;
    // Captures only the owed entry, so the result is delivered although the State may be gone by
    // then.
    s.queue->Post([o] {
      if (o->done) o->done({"released", ""});
    });
  }
  s.owed.clear();
  s.waiting.clear();
  // If the browser never started or has been restarted, the subscriptions and target below belong
  // to nothing that still runs.
  if (!s.browser->started() || s.generation != s.browser->generation()) return;
  devtools::DevToolsClient& c = s.browser->client();
  if (s.subscription) c.Unsubscribe(s.subscription);
  if (s.closedListener) c.Unsubscribe(s.closedListener);
  if (!s.targetId.empty()) c.Call("Target.closeTarget", {{"targetId", s.targetId}}, "", {});
}

void ChromiumWebView::SetNotices(WebViewNotices notices) { state_->notices = std::move(notices); }

void ChromiumWebView::SetFrame(WebViewFrame frame) {
  if (frame == state_->frame) return;
  state_->frame = frame;
  state_->ApplyFrame();
}

void ChromiumWebView::Load(const std::string& url) {
  State& s = *state_;
  if (url.size() > kMaxWebViewAddressBytes) {
    // Posted so that the error comes in a later frame, after Load has returned. The current page
    // and url() stay as they were.
    s.queue->Post([weak = std::weak_ptr<State>(state_)] {
      if (auto st = weak.lock(); st && st->alive)
        st->Error(-1, "address longer than " + std::to_string(kMaxWebViewAddressBytes) + " bytes");
    });
    return;
  }
  s.url = url;
  engine::Debug::Log("Web view loads " + url);
  s.WhenReady([weak = std::weak_ptr<State>(state_), url] {
    if (auto st = weak.lock()) st->Navigate(url);
  });
}

void ChromiumWebView::Show() {
  state_->visible = true;
  if (state_->target == State::Target::Ready) state_->Screencast(true);
}

void ChromiumWebView::Hide() {
  state_->visible = false;
  if (state_->target == State::Target::Ready) state_->Screencast(false);
}

bool ChromiumWebView::visible() const { return state_->visible; }
const WebViewFrame& ChromiumWebView::frame() const { return state_->frame; }
const std::string& ChromiumWebView::url() const { return state_->url; }
const std::string& ChromiumWebView::sessionId() const { return state_->sessionId; }
WebViewPicture ChromiumWebView::picture() const { return state_->picture; }

void ChromiumWebView::EvaluateJavaScript(const std::string& script,
                                         std::function<void(const WebViewScriptResult&)> done) {
  State& s = *state_;
  auto owed = std::make_shared<State::Owed>();
  owed->done = std::move(done);
  // Listed before the length check, so if the view is released before the posted answer runs, the
  // destructor still hands back a result.
  s.owed.push_back(owed);
  std::weak_ptr<State> weak = state_;
  if (script.size() > kMaxWebViewScriptBytes) {
    s.queue->Post([weak, owed] {
      if (auto st = weak.lock()) st->Answer(owed, {"script too long", ""});
    });
    return;
  }
  s.WhenReady([weak, owed, script] {
    auto st = weak.lock();
    // The closing browser may already have answered this script while it waited for the target.
    if (!st || owed->answered) return;
    if (st->target != State::Target::Ready) return st->Answer(owed, {"browser not available", ""});
    // "returnByValue" brings objects back as JSON instead of a handle. The script 1+1 returns type
    // "number" with value 2, which ValueText turns into text under the code "0".
    st->client().Call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}}, st->sessionId,
                      [weak, owed](const devtools::Reply& r) {
                        auto view = weak.lock();
                        if (!view) return;
                        if (!r.ok) return view->Answer(owed, {r.error, ""});
                        if (r.result.if_contains("exceptionDetails")) return view->Answer(owed, {"exception", ""});
                        const json::object* remote = Object(r.result, "result");
                        view->Answer(owed, {"0", remote ? ValueText(*remote) : ""});
                      });
  });
}

void ChromiumWebView::DispatchPointer(Pointer kind, float x, float y) {
  State& s = *state_;
  if (s.target != State::Target::Ready) return;
  json::object p{{"type", kind == Pointer::Down ? "mousePressed" : kind == Pointer::Up ? "mouseReleased" : "mouseMoved"},
                 {"x", x},
                 {"y", y}};
  if (kind != Pointer::Move) {
    p["button"] = "left";
    p["clickCount"] = 1;
  }
  s.client().Call("Input.dispatchMouseEvent", std::move(p), s.sessionId, {});
}

ChromiumWebViewService::ChromiumWebViewService(std::shared_ptr<devtools::SharedBrowser> browser)
    : browser_(std::move(browser)) {}

ChromiumWebViewService::~ChromiumWebViewService() = default;

std::unique_ptr<WebView> ChromiumWebViewService::Create() {
  return std::make_unique<ChromiumWebView>(browser_, queue_, views_);
}

// Oldest first because views append themselves when built and erasing keeps the order. The
// pointers are not owning and are valid only until their view is destroyed.
std::vector<ChromiumWebView*> ChromiumWebViewService::Shown() const {
  std::vector<ChromiumWebView*> shown;
  for (ChromiumWebView* v : *views_)
    if (v->visible()) shown.push_back(v);
  return shown;
}

}  // namespace platform
