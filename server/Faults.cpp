#include "server/Faults.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <boost/json.hpp>
#include <cstdio>

#include "server/JsonFile.h"

namespace content_server {
namespace json = boost::json;
namespace {

bool ReadFault(const json::value& item, const std::string& where, Fault& f, std::string& error) {
  if (!item.is_object()) {
    error = where + ": not an object";
    return false;
  }
  const auto& o = item.as_object();
  if (!OnlyKeys(o, {"role", "method", "path", "delay", "status", "body", "bodyBytes", "close", "reset", "trickle", "times", "comment"}, where,
                error))
    return false;
  auto text = [&](const char* key, std::string& out) {
    if (const auto* v = o.if_contains(key)) {
      if (!v->is_string()) {
        error = where + ": \"" + key + "\" must be a string";
        return false;
      }
      out = v->as_string();
    }
    return true;
  };
  auto flag = [&](const char* key, bool& out) {
    if (const auto* v = o.if_contains(key)) {
      if (!v->is_bool()) {
        error = where + ": \"" + key + "\" must be true or false";
        return false;
      }
      out = v->as_bool();
    }
    return true;
  };
  if (!text("role", f.role) || !text("method", f.method) || !text("path", f.pattern)) return false;
  if (const auto* v = o.if_contains("delay")) {
    if (!v->is_number() || v->to_number<double>() < 0 || v->to_number<double>() > kMaxFaultDelaySeconds) {
      error = where + ": \"delay\" must be a number of seconds from 0 to 600";
      return false;
    }
    f.delaySeconds = v->to_number<double>();
  }
  if (const auto* v = o.if_contains("status")) {
    if (!v->is_int64() || v->as_int64() < 100 || v->as_int64() > 599) {
      error = where + ": \"status\" must be an integer from 100 to 599";
      return false;
    }
    f.status = static_cast<int>(v->as_int64());
  }
  if (const auto* v = o.if_contains("body")) {
    if (!v->is_string()) {
      error = where + ": \"body\" must be a string";
      return false;
    }
    f.body = std::string(v->as_string());
  }
  if (const auto* v = o.if_contains("bodyBytes")) {
    if (!v->is_int64() || v->as_int64() < 1 || static_cast<uint64_t>(v->as_int64()) > kMaxFaultBodyBytes) {
      error = where + ": \"bodyBytes\" must be a whole number from 1 to " + std::to_string(kMaxFaultBodyBytes);
      return false;
    }
    if (f.body) {
      error = where + ": \"body\" and \"bodyBytes\" exclude each other";
      return false;
    }
    f.bodyBytes = static_cast<size_t>(v->as_int64());
  }
  bool close = false, reset = false;
  if (!flag("close", close) || !flag("reset", reset)) return false;
  if (close && reset) {
    error = where + ": \"close\" and \"reset\" exclude each other";
    return false;
  }
  f.drop = reset ? Drop::Reset : close ? Drop::Close : Drop::None;
  if (const auto* v = o.if_contains("trickle")) {
    if (!v->is_int64() || v->as_int64() < 1 || v->as_int64() > 100'000'000) {
      error = where + ": \"trickle\" must be a positive whole number of bytes per second";
      return false;
    }
    f.trickleBytesPerSecond = static_cast<int>(v->as_int64());
  }
  if (const auto* v = o.if_contains("times")) {
    if (!v->is_int64() || v->as_int64() < 1 || v->as_int64() > 1'000'000) {
      error = where + ": \"times\" must be a whole number from 1 to 1000000";
      return false;
    }
    f.times = static_cast<int>(v->as_int64());
  }
  return true;
}

}  // namespace

std::optional<std::vector<Fault>> ParseFaultsFile(const std::filesystem::path& file, std::string& error) {
  auto doc = ReadJsonFile(file, error);
  if (!doc) return std::nullopt;
  const json::array* list = doc->if_array();
  if (doc->is_object()) {
    if (!OnlyKeys(doc->as_object(), {"faults", "comment"}, file.string(), error)) return std::nullopt;
    const auto* f = doc->as_object().if_contains("faults");
    list = f ? f->if_array() : nullptr;
  }
  if (!list) {
    error = file.string() + ": expected a \"faults\" array";
    return std::nullopt;
  }
  std::vector<Fault> out;
  for (size_t i = 0; i < list->size(); ++i) {
    Fault f;
    if (!ReadFault((*list)[i], file.string() + ": fault " + std::to_string(i), f, error)) return std::nullopt;
    out.push_back(std::move(f));
  }
  return out;
}

FaultSet::FaultSet(std::filesystem::path file) : file_(std::move(file)) {}

FaultSet::Stamp FaultSet::CurrentStamp() const {
  struct stat st {};
  if (::stat(file_.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

bool FaultSet::LoadInitial(std::string& error) {
  if (file_.empty()) return true;
  std::lock_guard lock(mutex_);
  stamp_ = CurrentStamp();
  if (!stamp_.exists) return true;
  auto faults = ParseFaultsFile(file_, error);
  if (!faults) return false;
  faults_ = std::move(*faults);
  hits_.assign(faults_.size(), 0);
  return true;
}

void FaultSet::RequestReload() {
  std::lock_guard lock(mutex_);
  reloadRequested_ = true;
}

void FaultSet::ReloadIfChanged() {
  const Stamp now = CurrentStamp();
  if (now == stamp_ && !reloadRequested_) return;
  stamp_ = now;
  reloadRequested_ = false;
  if (!now.exists) {
    faults_.clear();
    hits_.clear();
    return;
  }
  std::string error;
  auto faults = ParseFaultsFile(file_, error);
  if (!faults) {
    // A half-written file is read again at its next change; until then the previous faults stand.
    std::fprintf(stderr, "content-server: %s; keeping the previous faults\n", error.c_str());
    return;
  }
  faults_ = std::move(*faults);
  hits_.assign(faults_.size(), 0);
  std::fprintf(stderr, "content-server: %zu fault(s) in force from %s\n", faults_.size(), file_.c_str());
}

std::optional<Fault> FaultSet::Match(const std::string& role, const std::string& method, const std::string& path) {
  if (file_.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  ReloadIfChanged();
  for (size_t i = 0; i < faults_.size(); ++i) {
    const Fault& f = faults_[i];
    if (f.role != "*" && f.role != role) continue;
    if (f.method != "*" && f.method != method && !(f.method == "GET" && method == "HEAD")) continue;
    if (::fnmatch(f.pattern.c_str(), path.c_str(), 0) != 0) continue;
    if (f.times > 0 && hits_[i] >= f.times) continue;
    ++hits_[i];
    return f;
  }
  return std::nullopt;
}

}  // namespace content_server
