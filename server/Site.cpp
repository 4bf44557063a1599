#include "server/Site.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "server/ContentFiles.h"
#include "server/RoleServer.h"
#include "server/Template.h"

namespace content_server {
namespace {

constexpr const char* kTokenHeader = "x-access-token";

FieldList QueryOf(const httplib::Request& request) {
  const size_t q = request.target.find('?');
  return q == std::string::npos ? FieldList{} : ParseUrlEncoded(std::string_view(request.target).substr(q + 1));
}

FieldList FormOf(const httplib::Request& request) {
  if (request.is_multipart_form_data()) {
    FieldList out;
    for (const auto& [name, part] : request.files) {
      if (out.size() >= kMaxFields) break;
      out.emplace_back(name, part.filename.empty() ? part.content : part.filename);
    }
    return out;
  }
  if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
    return ParseUrlEncoded(request.body);
  return {};
}

FieldList HeadersOf(const httplib::Request& request) {
  FieldList out;
  for (const auto& [name, value] : request.headers) {
    // The library adds the peer's and our own address as headers; they were never sent.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    out.emplace_back(name, value);
  }
  return out;
}

std::vector<std::string> SegmentsOf(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 1;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return out;
}

void AddFault(std::string& names, const char* name) {
  if (!names.empty()) names += '+';
  names += name;
}

}  // namespace

Site::Site(std::vector<RoleSite> roles, FaultSet& faults, RequestLog& log, const StopSignal& stop)
    : roles_(std::move(roles)), faults_(faults), log_(log), stop_(stop) {}

Site::Reply Site::FromFile(const std::filesystem::path& file, const std::string& contentType,
                           const httplib::Request& request, const FieldList& query, const FieldList& form) {
  auto bytes = ReadWholeFile(file);
  if (!bytes) return Reply{500, "content file cannot be read\n", "text/plain; charset=utf-8"};
  const std::string type = contentType.empty() ? ContentTypeFor(file) : contentType;
  if (!IsTemplatedType(type)) return Reply{200, std::move(*bytes), type, true};
  TemplateContext context{&bases_, &form, &query, SegmentsOf(request.path), nullptr};
  return Reply{200, ExpandTemplate(*bytes, context, EscapingFor(type)), type};
}

Site::Reply Site::FromAnswer(const RoleSite& role, const Answer& answer, const httplib::Request& request,
                             const FieldList& query, const FieldList& form) {
  std::string type = answer.contentType;
  std::string text = answer.body;
  if (!answer.file.empty()) {
    // A file name may hold a path segment ("data/chapter/{{segment:3}}.json"); it still cannot leave the folder.
    TemplateContext names{&bases_, &form, &query, SegmentsOf(request.path), nullptr};
    const auto resolved = ResolveUnder(role.folder, "/" + ExpandTemplate(answer.file, names, Escaping::None));
    if (resolved.outcome == PathOutcome::Refused) return Reply{403, "refused\n", "text/plain; charset=utf-8"};
    if (resolved.outcome != PathOutcome::Found) return Reply{};
    auto bytes = ReadWholeFile(resolved.file);
    if (!bytes) return Reply{500, "content file cannot be read\n", "text/plain; charset=utf-8"};
    if (type.empty()) type = ContentTypeFor(resolved.file);
    text = std::move(*bytes);
  }
  if (IsTemplatedType(type)) {
    TemplateContext context{&bases_, &form, &query, SegmentsOf(request.path), &tokens_};
    text = ExpandTemplate(text, context, EscapingFor(type));
  }
  return Reply{answer.status, std::move(text), type};
}

Site::Reply Site::Respond(const RoleSite& role, const httplib::Request& request, const FieldList& query,
                          const FieldList& form) {
  if (role.folder.empty()) return Reply{};
  const bool isGet = request.method == "GET" || request.method == "HEAD";
  if (isGet) {
    const auto resolved = ResolveUnder(role.folder, request.path);
    if (resolved.outcome == PathOutcome::Refused) return Reply{403, "refused\n", "text/plain; charset=utf-8"};
    if (resolved.outcome == PathOutcome::Found) return FromFile(resolved.file, {}, request, query, form);
  }
  const Route* route = role.routes.Match(request.method, request.path);
  if (!route) return Reply{};
  if (route->requireToken && !tokens_.Known(request.get_header_value(kTokenHeader)))
    return FromAnswer(role, route->unauthorized, request, query, form);
  return FromAnswer(role, ChooseAnswer(*route, form, query, SegmentsOf(request.path)), request, query, form);
}

void Site::Handle(size_t roleIndex, const httplib::Request& request, httplib::Response& response) {
  const RoleSite& role = roles_.at(roleIndex);
  const FieldList query = QueryOf(request);
  const FieldList form = FormOf(request);
  Reply reply = Respond(role, request, query, form);

  LoggedRequest logged{role.name, request.method, request.path, query, HeadersOf(request), form, 0, {}};
  const auto fault = faults_.Match(role.name, request.method, request.path);
  if (fault) {
    if (fault->delaySeconds > 0) AddFault(logged.fault, "delay");
    if (fault->status) {
      reply.status = *fault->status;
      AddFault(logged.fault, "status");
    }
    if (fault->body) {
      reply.body = *fault->body;
      AddFault(logged.fault, "body");
    }
    if (fault->bodyBytes > 0) {
      reply.body.assign(fault->bodyBytes, 'x');
      AddFault(logged.fault, "body");
    }
    if (fault->drop == Drop::Close) AddFault(logged.fault, "close");
    if (fault->drop == Drop::Reset) AddFault(logged.fault, "reset");
    if (fault->trickleBytesPerSecond > 0 && fault->drop == Drop::None) AddFault(logged.fault, "trickle");
  }
  logged.status = fault && fault->drop != Drop::None ? 0 : reply.status;
  log_.Write(logged);

  if (fault && fault->delaySeconds > 0 && !stop_.WaitFor(std::chrono::duration<double>(fault->delaySeconds))) {
    RoleServer::DropCurrentConnection(Drop::Close);  // stopping: no answer for a request still waiting
    return;
  }
  if (fault && fault->drop != Drop::None) {
    RoleServer::DropCurrentConnection(fault->drop);
    return;
  }
  // Left unset, a plain 200 becomes 206 for a range request (video elements ask for ranges).
  if (reply.status != 200) response.status = reply.status;
  if (reply.ranges && !fault) response.set_header("Accept-Ranges", "bytes");
  if (fault && fault->trickleBytesPerSecond > 0) {
    // About ten writes a second, each of a tenth of the rate; the first goes out at once.
    const size_t step = std::max<size_t>(1, static_cast<size_t>(fault->trickleBytesPerSecond) / 10);
    const double pause = static_cast<double>(step) / fault->trickleBytesPerSecond;
    auto body = std::make_shared<std::string>(std::move(reply.body));
    const StopSignal* stop = &stop_;
    response.set_content_provider(
        body->size(), reply.contentType,
        [body, step, pause, stop](size_t offset, size_t length, httplib::DataSink& sink) {
          if (offset > 0 && !stop->WaitFor(std::chrono::duration<double>(pause))) return false;
          const size_t n = std::min(step, length);
          return sink.write(body->data() + offset, n);
        });
    return;
  }
  response.set_content(std::move(reply.body), reply.contentType);
}

}  // namespace content_server
