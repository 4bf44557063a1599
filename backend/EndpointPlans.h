/*
 * Builds RequestPlan values in steps: Get or Post starts a plan, and each With function takes it
 * by value, fills in a few fields and returns it. Calls can therefore be nested freely and share
 * no state. WithFallback and WithNoDataSuccess both write interimSuccess, so the outermost of them
 * decides.
 */
#pragma once
// Small makers for the operations' plans.
#include <string>
#include <utility>
#include <vector>

#include "backend/RequestPlan.h"

namespace velmora::plans {

inline RequestPlan Get(std::string url, OutcomeCheck check, int timeoutSeconds, CompletionRule completion,
                       FailureRule failure) {
  RequestPlan p;
  p.method = engine::HttpMethod::Get;
  p.url = std::move(url);
  p.check = check;
  p.timeoutSeconds = timeoutSeconds;
  p.completion = completion;
  p.failure = failure;
  return p;
}

inline RequestPlan Post(std::string url, std::vector<engine::FormField> form, OutcomeCheck check,
                        int timeoutSeconds, CompletionRule completion, FailureRule failure) {
  // Starts from Get and then replaces the method, so a default added to Get also reaches every
  // POST.
  RequestPlan p = Get(std::move(url), check, timeoutSeconds, completion, failure);
  p.method = engine::HttpMethod::Post;
  p.form = std::move(form);
  return p;
}

inline RequestPlan WithLog(RequestPlan p, std::string_view completionLog) {
  p.completionLog = completionLog;
  return p;
}

inline RequestPlan WithFallback(RequestPlan p, std::string fallbackPath, bool interimSuccess,
                                std::string_view interimMessage) {
  p.fallbackPath = std::move(fallbackPath);
  p.interimSuccess = interimSuccess;
  p.interimMessage = interimMessage;
  return p;
}

// The Success of a no-data answer.
inline RequestPlan WithNoDataSuccess(RequestPlan p, bool success) {
  p.interimSuccess = success;
  return p;
}

}  // namespace velmora::plans
