#pragma once
// The network on the virtual clock: each frame's Poll waits until every transfer in flight has finished,
// then delivers them in the order they were started. A request thus completes in the frame after it was
// sent, whatever the machine's speed, and races between requests always end the same way. A transfer that
// takes longer than `maxWait` of wall time stops the waiting (with a log line) and arrives when it arrives.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/http/HttpTransport.h"

namespace storybook {

class LockstepTransport final : public engine::HttpTransport {
 public:
  LockstepTransport(std::unique_ptr<engine::HttpTransport> inner, std::chrono::milliseconds maxWait);

  engine::TransferId Start(engine::HttpRequest request, Completion done) override;
  void Cancel(engine::TransferId id) override;
  void Poll() override;
  size_t inFlight() const override;

 private:
  struct Pending {
    engine::TransferId id = 0;
    Completion done;
    std::optional<engine::HttpResult> result;
    bool givenUp = false;    // took too long once: no frame waits for it again
    bool cancelled = false;  // cancelled while the frame's deliveries run
  };
  std::unique_ptr<engine::HttpTransport> inner_;
  std::chrono::milliseconds maxWait_;
  std::map<engine::TransferId, std::shared_ptr<Pending>> pending_;  // ordered by start
  std::vector<std::shared_ptr<Pending>> delivering_;                // this Poll's finished transfers
};

}  // namespace storybook
