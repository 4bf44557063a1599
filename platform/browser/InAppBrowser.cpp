/*
 * Holds at most one open page and turns what happens to it into listener calls posted to the main
 * thread. Replacing, closing and PageClosed all go through EndPage. Each posted notice shares
 * ownership of the listener, so it can still run after the page is gone.
 */
#include "platform/browser/InAppBrowser.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace platform {

InAppBrowser::~InAppBrowser() = default;

void InAppBrowser::Deliver(std::function<void()> notice) {
  // Posted work runs at the start of the next frame: never inside the caller, and dropped with the engine.
  if (!engine::MainThread::Post(std::move(notice))) engine::Debug::LogWarning("In-app browser: a notice was dropped");
}

void InAppBrowser::OpenFullScreen(const std::string& address, const BrowserOptions& options,
                                  BrowserListener listener) {
  if (open_) EndPage();
  open_ = OpenPage{address, options, std::make_shared<BrowserListener>(std::move(listener))};
  ShowPage(address, options);
}

void InAppBrowser::Close() {
  if (open_) EndPage();
}

void InAppBrowser::PageClosed() { Close(); }

void InAppBrowser::EndPage() {
  // The page is cleared before HidePage, so a PageClosed raised inside it finds nothing open and
  // `closed` is not posted twice.
  std::shared_ptr<BrowserListener> listener = std::move(open_->listener);
  open_.reset();
  HidePage();
  Deliver([listener] {
    if (listener->closed) listener->closed();
  });
}

void InAppBrowser::BackKeyPressed() {
  if (!open_ || !open_->options.backKeyToApp) return;
  std::shared_ptr<BrowserListener> listener = open_->listener;
  Deliver([listener] {
    if (listener->backKey) listener->backKey();
  });
}

void InAppBrowser::ScriptMessage(const std::string& text) {
  if (!open_) return;
  if (text.size() > kMaxMessageBytes) {
    engine::Debug::LogWarning("In-app browser: a page message of " + std::to_string(text.size()) +
                              " bytes was dropped");
    return;
  }
  // With 256 messages waiting the next is dropped, until a delivery frees a place.
  if (*open_->pendingMessages >= kMaxPendingMessages) {
    if (!open_->floodLogged)
      engine::Debug::LogWarning("In-app browser: the page sends messages faster than the app reads them; more are dropped");
    open_->floodLogged = true;
    return;
  }
  ++*open_->pendingMessages;
  std::shared_ptr<BrowserListener> listener = open_->listener;
  // The counter is shared because this notice may outlive its page; a newer page counts from its
  // own zero.
  Deliver([listener, text, pending = open_->pendingMessages] {
    --*pending;
    if (listener->message) listener->message(text);
  });
}

}  // namespace platform
