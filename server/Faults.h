#pragma once
// Faults the tests switch on at run time. The file is read again whenever it changes (checked on every
// request) or when the server gets SIGHUP. Format:
//   {"faults": [
//     {"role": "hub_a", "method": "GET", "path": "/velmoralink.txt",   // role and method default to "*";
//                                                                     // path is a glob ('*' spans '/')
//      "delay": 1.5,        // seconds before anything happens
//      "status": 503,       // answer with this status (the usual body unless "body" is given)
//      "body": "text",      // answer with this body
//      "bodyBytes": 20971520, // answer with a body of this many bytes (repeated "x"; instead of "body")
//      "close": true,       // read the request, then close the connection without a response
//      "reset": true,       // read the request, then reset the connection
//      "trickle": 200,      // send the body at this many bytes per second
//      "times": 1}          // only the first this many matching requests (since the file was read)
//   ]}
// The first matching fault applies (one that has used up its "times" no longer matches). A missing file means
// no faults.
#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace content_server {

enum class Drop { None, Close, Reset };

struct Fault {
  std::string role = "*";
  std::string method = "*";
  std::string pattern = "*";
  double delaySeconds = 0;
  std::optional<int> status;
  std::optional<std::string> body;
  size_t bodyBytes = 0;  // > 0: a generated body of this size
  Drop drop = Drop::None;
  int trickleBytesPerSecond = 0;
  int times = 0;  // 0: every matching request
};

inline constexpr double kMaxFaultDelaySeconds = 600;
inline constexpr size_t kMaxFaultBodyBytes = size_t{64} << 20;

std::optional<std::vector<Fault>> ParseFaultsFile(const std::filesystem::path& file, std::string& error);

class FaultSet {
 public:
  explicit FaultSet(std::filesystem::path file);  // empty path: never any faults

  // Reads the file once; false (with `error`) when it exists and is malformed.
  bool LoadInitial(std::string& error);
  void RequestReload();
  std::optional<Fault> Match(const std::string& role, const std::string& method, const std::string& path);

 private:
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp CurrentStamp() const;
  void ReloadIfChanged();

  std::filesystem::path file_;
  std::mutex mutex_;
  Stamp stamp_;
  bool reloadRequested_ = false;
  std::vector<Fault> faults_;
  std::vector<int> hits_;  // per fault, requests it has applied to since the file was read
};

}  // namespace content_server
