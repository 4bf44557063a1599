#include "platform/browser/ChromiumBrowser.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/Services.h"
#include "platform/browser/PageHosts.h"

namespace platform {
namespace {

namespace json = boost::json;

// Put in every document of the page before its own scripts: the keys and buttons that mean "back" go to
// the app's binding instead of the page's history.
constexpr const char* kBackKeyScript = R"JS((function () {
  function back(e) {
    e.preventDefault();
    e.stopImmediatePropagation();
    try { window.appBackKey(''); } catch (x) {}
  }
  window.addEventListener('keydown', function (e) {
    if (e.key === 'Escape' || e.key === 'BrowserBack' || e.key === 'GoBack' || (e.altKey && e.key === 'ArrowLeft')) back(e);
  }, true);
  window.addEventListener('mouseup', function (e) { if (e.button === 3) back(e); }, true);
})();)JS";

std::string Text(const json::object& o, const char* key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

}  // namespace

struct ChromiumBrowser::Page {
  std::string address;
  std::string host;  // the only host its main frame may go to ("" when the address has none: not locked)
  BrowserOptions options;
  std::string targetId;
  std::string sessionId;
  bool ended = false;       // taken off the screen, or gone
  bool targetGone = false;  // the browser says the target no longer exists
};

const json::object* Info(const json::object& params) {
  const json::value* v = params.if_contains("targetInfo");
  return v && v->is_object() ? &v->as_object() : nullptr;
}

ChromiumBrowser::ChromiumBrowser(std::shared_ptr<devtools::SharedBrowser> browser) : browser_(std::move(browser)) {}

ChromiumBrowser::~ChromiumBrowser() {
  *self_ = nullptr;
  if (!browser_->started() || generation_ != browser_->generation()) return;
  devtools::DevToolsClient& c = browser_->client();
  if (subscription_) c.Unsubscribe(subscription_);
  if (closedListener_) c.Unsubscribe(closedListener_);
  if (!browser_->headless()) browser_->Retire();
  else if (page_ && !page_->targetId.empty() && !page_->targetGone)
    c.Call("Target.closeTarget", {{"targetId", page_->targetId}}, "", {});
}

const std::string& ChromiumBrowser::targetId() const {
  static const std::string kNone;
  return page_ ? page_->targetId : kNone;
}

const std::string& ChromiumBrowser::sessionId() const {
  static const std::string kNone;
  return page_ ? page_->sessionId : kNone;
}

void ChromiumBrowser::ShowPage(const std::string& address, const BrowserOptions& options) {
  auto page = std::make_shared<Page>();
  page->address = address;
  page->host = WebHost(address);
  page->options = options;
  page_ = page;
  engine::Debug::Log("In-app browser opens " + address);
  const bool headless = browser_->headless();
  // On a display each page has a browser of its own, whose one locked window is the page: it starts with
  // the page and ends with it. Headless, pages are targets of one browser, started again when it closed.
  if (!headless) browser_->Retire();
  devtools::DevToolsClient& c = browser_->running();
  std::weak_ptr<ChromiumBrowser*> self = self_;
  if (generation_ != browser_->generation()) {
    generation_ = browser_->generation();
    const int generation = generation_;
    subscription_ = c.Subscribe([self, generation](const devtools::Event& e) {
      if (auto s = self.lock(); s && *s && (*s)->generation_ == generation) (*s)->OnEvent(e);
    });
    closedListener_ = c.OnClosed([self, generation](const std::string& why) {
      auto s = self.lock();
      if (!s || !*s || (*s)->generation_ != generation || !(*s)->page_) return;
      std::shared_ptr<Page> open = (*s)->page_;
      (*s)->Ended(std::move(open), "the browser closed: " + why);
    });
    c.Call("Target.setDiscoverTargets", {{"discover", true}}, "", {});
    c.Call("Browser.setDownloadBehavior", {{"behavior", "deny"}}, "", {});
  }
  // Windowed, the page is the locked window the browser starts with (Target.targetCreated adopts it).
  if (!headless) return;
  c.Call("Target.createTarget", {{"url", "about:blank"}}, "", [self, page, &c](const devtools::Reply& r) {
    auto s = self.lock();
    const std::string targetId = r.ok ? Text(r.result, "targetId") : std::string();
    if (!s || !*s || page->ended) {
      // Closed while it was being made.
      if (!targetId.empty()) c.Call("Target.closeTarget", {{"targetId", targetId}}, "", {});
      return;
    }
    if (targetId.empty()) return (*s)->Ended(page, "cannot open a page: " + (r.ok ? "no target" : r.error));
    page->targetId = targetId;
    (*s)->Attach(page);
  });
}

void ChromiumBrowser::Attach(std::shared_ptr<Page> page) {
  devtools::DevToolsClient& c = browser_->client();
  std::weak_ptr<ChromiumBrowser*> self = self_;
  c.Call("Target.attachToTarget", {{"targetId", page->targetId}, {"flatten", true}}, "",
         [self, page, &c, headless = browser_->headless()](const devtools::Reply& r) {
           auto s = self.lock();
           if (!s || !*s || page->ended) return;
           page->sessionId = r.ok ? Text(r.result, "sessionId") : "";
           if (page->sessionId.empty()) return (*s)->Ended(page, "cannot attach to the page: " + r.error);
           const std::string& session = page->sessionId;
           // The page's bindings and back-key script must be in place before its document exists: the
           // browser answers these on different agents, so the navigation waits for every answer.
           auto left = std::make_shared<int>(0);
           auto setUp = [self, page, left](const devtools::Reply&) {
             auto browser = self.lock();
             if (--*left == 0 && browser && *browser && !page->ended) (*browser)->Navigate(page);
           };
           auto step = [&](const char* method, json::object params) {
             ++*left;
             c.Call(method, std::move(params), session, setUp);
           };
           step("Runtime.addBinding", {{"name", kMessageBinding}});
           step("Runtime.addBinding", {{"name", kBackBinding}});
           step("Page.addScriptToEvaluateOnNewDocument", {{"source", kBackKeyScript}});
           step("Page.enable", {});
           step("Runtime.enable", {});
           // The page is the one in front and takes the keys; headless, no window gives it focus.
           step("Page.bringToFront", {});
           if (headless) step("Emulation.setFocusEmulationEnabled", {{"enabled", true}});
           // Every document request is shown to the app first: the main frame stays on the page's host.
           if (!page->host.empty())
             step("Fetch.enable",
                  {{"patterns", json::array{json::object{{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Request"}}}}});
         });
}

void ChromiumBrowser::Navigate(const std::shared_ptr<Page>& page) {
  browser_->client().Call("Page.navigate", {{"url", page->address}}, page->sessionId,
                          [address = page->address](const devtools::Reply& n) {
                            // A page that does not load shows the browser's own error page; the user closes
                            // it as any page.
                            const std::string error = n.ok ? Text(n.result, "errorText") : n.error;
                            if (!error.empty())
                              engine::Debug::LogWarning("In-app browser: " + address + " did not load: " + error);
                          });
}

void ChromiumBrowser::OnEvent(const devtools::Event& e) {
  if (e.method == "Target.targetCreated") return OnTargetCreated(e);
  std::shared_ptr<Page> page = page_;
  if (!page || page->ended) return;
  if (e.method == "Fetch.requestPaused" && !page->sessionId.empty() && e.sessionId == page->sessionId) {
    return OnRequest(page, e.params);
  }
  if (e.method == "Target.targetDestroyed" || e.method == "Target.targetCrashed") {
    if (!page->targetId.empty() && Text(e.params, "targetId") == page->targetId) {
      page->targetGone = true;
      Ended(page, e.method == "Target.targetCrashed" ? "the page crashed" : "the page's window was closed");
    }
  } else if (e.method == "Target.detachedFromTarget") {
    if (!page->sessionId.empty() && Text(e.params, "sessionId") == page->sessionId) {
      page->targetGone = true;
      Ended(page, "the page's window was closed");
    }
  } else if (e.method == "Runtime.bindingCalled" && !page->sessionId.empty() && e.sessionId == page->sessionId) {
    const std::string name = Text(e.params, "name");
    if (name == kMessageBinding) ScriptMessage(Text(e.params, "payload"));
    else if (name == kBackBinding) Back(page);
  }
}

void ChromiumBrowser::OnTargetCreated(const devtools::Event& e) {
  const json::object* info = Info(e.params);
  if (!info || Text(*info, "type") != "page") return;
  const std::string id = Text(*info, "targetId");
  std::shared_ptr<Page> page = page_;
  if (id.empty() || (page && id == page->targetId)) return;
  const bool headless = browser_->headless();
  // Windowed, the first page target is the locked window the browser started with: it shows the page.
  if (!headless && page && !page->ended && page->targetId.empty()) {
    page->targetId = id;
    return Attach(page);
  }
  // Any other window (a popup, a new window or tab from a shortcut) is closed at once. Headless, the web
  // views may share the browser: there only the page's own popups are closed.
  const bool popup = page && !page->targetId.empty() && Text(*info, "openerId") == page->targetId;
  if (!headless || popup) {
    engine::Debug::LogWarning("In-app browser: closed a window the app did not open: " + Text(*info, "url").substr(0, 200));
    browser_->client().Call("Target.closeTarget", {{"targetId", id}}, "", {});
  }
}

void ChromiumBrowser::OnRequest(const std::shared_ptr<Page>& page, const json::object& params) {
  devtools::DevToolsClient& c = browser_->client();
  const json::value* requestId = params.if_contains("requestId");
  if (!requestId || !requestId->is_string()) return;
  std::string url;
  if (const json::value* request = params.if_contains("request"); request && request->is_object())
    url = Text(request->as_object(), "url");
  const bool mainFrame = Text(params, "frameId") == page->targetId;
  if (!mainFrame || WebHost(url) == page->host) {
    c.Call("Fetch.continueRequest", {{"requestId", *requestId}}, page->sessionId, {});
    return;
  }
  // Off the content hosts: refused in the page (aborted, so it stays where it was and shows no error page),
  // and offered to the system's own way out of the app.
  c.Call("Fetch.failRequest", {{"requestId", *requestId}, {"errorReason", "Aborted"}}, page->sessionId, {});
  if (url.size() > 8192) url.clear();
  engine::Debug::Log("In-app browser: " + (url.empty() ? std::string("an address") : url) +
                     " is off the page's host; handed to the system");
  if (!url.empty()) engine::MainThread::Post([url] { platform::Services::system().OpenURL(url); });
}

void ChromiumBrowser::Back(const std::shared_ptr<Page>& page) {
  if (page->options.backKeyToApp) return BackKeyPressed();
  devtools::DevToolsClient& c = browser_->client();
  std::weak_ptr<ChromiumBrowser*> self = self_;
  c.Call("Page.getNavigationHistory", {}, page->sessionId, [self, page, &c](const devtools::Reply& r) {
    auto s = self.lock();
    if (!s || !*s || page->ended) return;
    const json::value* index = r.result.if_contains("currentIndex");
    const json::value* entries = r.result.if_contains("entries");
    // Entry 0 is the blank page the target starts on.
    if (r.ok && index && index->is_int64() && entries && entries->is_array() && index->as_int64() > 1 &&
        static_cast<size_t>(index->as_int64()) < entries->as_array().size()) {
      const json::value& previous = entries->as_array()[static_cast<size_t>(index->as_int64() - 1)];
      if (const json::value* id = previous.is_object() ? previous.as_object().if_contains("id") : nullptr) {
        c.Call("Page.navigateToHistoryEntry", {{"entryId", *id}}, page->sessionId, {});
        return;
      }
    }
    (*s)->Ended(page, "the back key with no page to go back to");
  });
}

void ChromiumBrowser::Ended(std::shared_ptr<Page> page, const std::string& why) {
  if (page->ended) return;
  engine::Debug::Log("In-app browser: " + page->address + " ended: " + why);
  if (page == page_) PageClosed();  // takes it off through HidePage and tells the listener
  page->ended = true;
}

void ChromiumBrowser::HidePage() {
  std::shared_ptr<Page> page = std::move(page_);
  page_.reset();
  if (!page) return;
  page->ended = true;
  engine::Debug::Log("In-app browser closed");
  if (!browser_->headless()) return browser_->Retire();  // its window goes with it
  if (!page->targetId.empty() && !page->targetGone)
    browser_->client().Call("Target.closeTarget", {{"targetId", page->targetId}}, "", {});
}

void ChromiumBrowser::CloseFromScript() {
  if (!page_) return;
  if (page_->targetId.empty() || page_->targetGone) return PageClosed();
  // As a user closing the window: the page ends when the browser reports its target gone.
  browser_->client().Call("Target.closeTarget", {{"targetId", page_->targetId}}, "", {});
}

}  // namespace platform
