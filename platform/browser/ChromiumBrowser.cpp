#include "platform/browser/ChromiumBrowser.h"

#include "engine/core/Log.h"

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
  BrowserOptions options;
  std::string targetId;
  std::string sessionId;
  bool ended = false;       // taken off the screen, or gone
  bool targetGone = false;  // the browser says the target no longer exists
};

ChromiumBrowser::ChromiumBrowser(std::shared_ptr<devtools::SharedBrowser> browser) : browser_(std::move(browser)) {}

ChromiumBrowser::~ChromiumBrowser() {
  *self_ = nullptr;
  if (!browser_->started()) return;
  devtools::DevToolsClient& c = browser_->client();
  if (subscription_) c.Unsubscribe(subscription_);
  if (closedListener_) c.Unsubscribe(closedListener_);
  if (page_ && !page_->targetId.empty() && !page_->targetGone)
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
  page->options = options;
  page_ = page;
  engine::Debug::Log("In-app browser opens " + address);
  devtools::DevToolsClient& c = browser_->client();
  std::weak_ptr<ChromiumBrowser*> self = self_;
  if (!subscription_) {
    subscription_ = c.Subscribe([self](const devtools::Event& e) {
      if (auto s = self.lock(); s && *s) (*s)->OnEvent(e);
    });
    closedListener_ = c.OnClosed([self](const std::string& why) {
      if (auto s = self.lock(); s && *s && (*s)->page_) (*s)->Ended((*s)->page_, "the browser closed: " + why);
    });
    c.Call("Target.setDiscoverTargets", {{"discover", true}}, "", {});
  }
  c.Call("Target.createTarget", {{"url", "about:blank"}, {"newWindow", !browser_->headless()}}, "",
         [self, page, &c](const devtools::Reply& r) {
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
           if (!headless)
             c.Call("Browser.getWindowForTarget", {{"targetId", page->targetId}}, "", [&c](const devtools::Reply& w) {
               if (const json::value* id = w.ok ? w.result.if_contains("windowId") : nullptr)
                 c.Call("Browser.setWindowBounds", {{"windowId", *id}, {"bounds", {{"windowState", "fullscreen"}}}}, "",
                        {});
             });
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
  std::shared_ptr<Page> page = page_;
  if (!page || page->ended) return;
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

void ChromiumBrowser::Ended(const std::shared_ptr<Page>& page, const std::string& why) {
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
