/*
 * Writes a copy of the content that nginx can serve, with the configuration to run it. Files that
 * need nothing from a request are copied with their placeholders already filled in; the rest are
 * left out, and nginx passes requests for them to a running content server, the upstream. Three
 * address maps run through the code: where nginx listens, where the upstream answers, and what
 * clients are told. ExportContent checks its input, walks the folders, then writes nginx.conf from
 * the extensions it met and roles.json from the listening addresses.
 */
#include "server/Export.h"

#include <boost/json.hpp>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "server/ContentFiles.h"
#include "server/JsonFile.h"
#include "server/Roles.h"
#include "server/Template.h"

namespace content_server {
namespace fs = std::filesystem;
namespace {

using Bases = std::map<std::string, std::string, std::less<>>;

// Placeholders that only a request can fill: a file holding one stays with the upstream.
bool DependsOnTheRequest(std::string_view text) {
  // The names with a colon are open prefixes, so "{{form:" matches whatever field follows. One
  // match anywhere leaves the whole file to the upstream.
  for (std::string_view p : {"{{form:", "{{query:", "{{segment:", "{{token}}", "{{seq}}"})
    if (text.find(p) != std::string_view::npos) return true;
  return false;
}

// A roles file: every role, each an http address without a path. Its text goes into the configuration, so
// only plain characters pass.
bool ReadBases(const fs::path& file, Bases& out, std::string& error) {
  auto value = ReadJsonFile(file, error);
  if (!value) return false;
  const boost::json::object* o = value->if_object();
  if (!o) {
    error = file.string() + ": must be a JSON object of role to base address";
    return false;
  }
  // A role missing from the file is an error, because NginxConfig looks up each role with at(),
  // which throws when there is no entry.
  for (const Role& role : AllRoles()) {
    const boost::json::value* v = o->if_contains(role.name);
    if (!v || !v->is_string()) {
      error = file.string() + ": no address for role " + std::string(role.name);
      return false;
    }
    const std::string base(v->as_string());
    const bool http = base.starts_with("http://") || base.starts_with("https://");
    const bool plain = base.size() < 256 && base.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                   "0123456789.-:/_[]") == std::string::npos;
    // The order matters: an empty text fails the http test first, so back() is not called on an
    // empty string.
    if (!http || !plain || base.back() == '/') {
      error = file.string() + ": role " + std::string(role.name) + ": \"" + base.substr(0, 80) +
              "\" is not an http(s) base address without a path";
      return false;
    }
    out.emplace(std::string(role.name), base);
  }
  return true;
}

// Looks at each component, so "a/.b/x" is hidden as well as ".x"; ResolveUnder refuses such paths
// too.
bool Hidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (part.string().starts_with(".")) return true;
  return false;
}

bool WriteFile(const fs::path& file, std::string_view bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (ec || !out.flush()) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// nginx takes a quoted string as it stands, but a quote or a backslash would end or change it.
std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string NginxConfig(const fs::path& dir, const Bases& listen, const Bases& upstream, const Bases& publicBases,
                        const std::set<std::string>& types) {
  const fs::path state = dir / "nginx";
  std::string c;
  c += "# Written by content-server --export. Run: nginx -p " + state.string() + " -c " + (dir / "nginx.conf").string() +
       " -e stderr\n";
  c += "# One process in the foreground, as the one who runs it; everything it writes stays under the export.\n";
  c += "daemon off;\nmaster_process off;\nworker_processes 1;\n";
  c += "pid " + Quoted(state / "nginx.pid") + ";\nerror_log " + Quoted(state / "error.log") + " warn;\n";
  c += "events { worker_connections 512; }\n\nhttp {\n";
  c += "  access_log " + Quoted(state / "access.log") + ";\n";
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
    c += std::string("  ") + temp + "_temp_path " + Quoted(state / (std::string(temp) + "_temp")) + ";\n";
  c += "  # The content server's own types, so both answer alike.\n  types {\n";
  std::map<std::string, std::string> byType;
  // The "f" is needed: a path of just ".css" counts as a name without an extension and would get
  // the default type. With .jpeg and .jpg, the entry for image/jpeg becomes " jpeg jpg".
  for (const std::string& ext : types) byType[ContentTypeFor(fs::path("f" + ext))] += " " + ext.substr(1);
  // Quoted because a type such as "text/css; charset=utf-8" holds a semicolon, which would end the
  // entry.
  for (const auto& [type, exts] : byType) c += "    \"" + type + "\"" + exts + ";\n";
  c += "  }\n  default_type application/octet-stream;\n  charset_types *;\n";
  c += "  sendfile on;\n  server_tokens off;\n  etag on;\n  keepalive_timeout 5s;\n  keepalive_requests 100;\n";
  // The same 256 KiB as kMaxBodyBytes in server/ConnectionStream.h; change them together.
  c += "  client_max_body_size 256k;\n";
  c += "  gzip on;\n  gzip_min_length 256;\n  gzip_proxied any;\n  gzip_vary on;\n";
  c += "  gzip_types text/plain text/css text/javascript application/json image/svg+xml;\n\n";
  for (const Role& role : AllRoles()) {
    const std::string name(role.name);
    const std::string& base = listen.at(name);
    c += "  # " + std::string(role.what) + "\n";
    // In an http address "://" is found at 4, so listen gets the text from 7 on, the host and
    // port.
    c += "  server {\n    listen " + base.substr(base.find("://") + 3) + ";\n    server_name " + name + ";\n";
    c += "    root " + Quoted(dir / "static" / name) + ";\n";
    c += "    location / {\n";
    c += "      # Files for GET and HEAD; every other method, and any path without a file, to the content server.\n";
    c += "      if ($request_method !~ ^(GET|HEAD)$) { return 418; }\n";
    // The "=" lets the upstream's own status replace the 418, which serves just as a jump.
    c += "      error_page 418 = @dynamic;\n";
    c += "      try_files $uri $uri/index.html $uri/index.json $uri/index.txt @dynamic;\n";
    c += "    }\n";
    c += "    location @dynamic {\n";
    c += "      proxy_pass " + upstream.at(name) + ";\n";
    c += "      proxy_http_version 1.1;\n      proxy_set_header Connection \"\";\n";
    c += "      # Its answers name its own addresses: they become the public ones (plain text to rewrite).\n";
    c += "      proxy_set_header Accept-Encoding \"\";\n      sub_filter_once off;\n      sub_filter_types *;\n";
    // Rewrites the addresses of all roles, since an answer from one role may name another.
    for (const Role& other : AllRoles()) {
      const std::string o(other.name);
      c += "      sub_filter \"" + upstream.at(o) + "\" \"" + publicBases.at(o) + "\";\n";
    }
    c += "    }\n  }\n\n";
  }
  c += "}\n";
  return c;
}

}  // namespace

bool ExportContent(const Options& options, ExportSummary& summary, std::string& error) {
  std::error_code ec;
  const fs::path root = fs::canonical(options.content, ec);
  if (ec || !fs::is_directory(root, ec)) {
    error = "--content " + options.content.string() + ": not a folder";
    return false;
  }
  Bases upstream, listen, publicBases;
  if (!ReadBases(options.upstream, upstream, error)) return false;
  const auto roles = AllRoles();
  // With portBase 8000 the third role listens on 8002, the same numbering ContentServer::Start
  // uses.
  for (size_t i = 0; i < roles.size(); ++i)
    listen.emplace(std::string(roles[i].name), "http://127.0.0.1:" + std::to_string(options.portBase + static_cast<int>(i)));
  if (options.bases.empty()) publicBases = listen;
  else if (!ReadBases(options.bases, publicBases, error)) return false;

  fs::create_directories(options.exportDir, ec);
  // Resolved after it is created, because canonical needs an existing path. The absolute form goes
  // into the configuration, so the paths there do not depend on where nginx is started.
  const fs::path dir = fs::canonical(options.exportDir, ec);
  if (ec) {
    error = "--export " + options.exportDir.string() + ": cannot make the folder";
    return false;
  }
  // The path lands inside quoted nginx strings, where a quote or backslash changes the string and
  // $ starts a variable.
  if (dir.string().find_first_of("\"\\$;{}") != std::string::npos) {
    error = "--export " + dir.string() + ": the folder's path may not hold quotes, backslashes, $, ; or braces";
    return false;
  }
  // A fresh copy: files left from an earlier export would be served as they were.
  fs::remove_all(dir / "static", ec);

  std::set<std::string> types;
  TemplateContext context;
  // Just the addresses are set here: files that need form, query, segment, token or sequence
  // values are skipped before ExpandTemplate.
  context.bases = &publicBases;
  for (const Role& role : roles) {
    const fs::path folder = root / std::string(role.folder);
    if (!fs::is_directory(folder, ec)) continue;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
      const fs::path relative = fs::relative(it->path(), folder, ec);
      // is_regular_file follows links, so the is_symlink test is what keeps links out. Whatever is
      // skipped here gets no static file, so a request for it goes to the upstream, which applies
      // its own rules.
      if (ec || Hidden(relative) || relative == "routes.json" || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
      if (fs::file_size(it->path(), ec) > kMaxServedFileBytes) continue;  // the content server refuses them too
      const std::string type = ContentTypeFor(it->path());
      const auto bytes = ReadWholeFile(it->path());
      if (!bytes) {
        error = "cannot read " + it->path().string();
        return false;
      }
      std::string out = *bytes;
      if (IsTemplatedType(type)) {
        if (DependsOnTheRequest(out)) {
          ++summary.dynamicFiles;
          continue;
        }
        // Filled with the public addresses now, because sub_filter is set for proxied answers and
        // not for these files.
        out = ExpandTemplate(out, context, EscapingFor(type));
      }
      if (!WriteFile(dir / "static" / std::string(role.name) / relative, out, error)) return false;
      if (it->path().has_extension()) types.insert(it->path().extension().string());
      ++summary.files;
    }
    // An error in the walk ends the loop early; without this test a partial copy would pass as
    // complete.
    if (ec) {
      error = "cannot read " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  for (const char* state : {"nginx", "nginx/client_body_temp", "nginx/proxy_temp"}) fs::create_directories(dir / state, ec);
  if (!WriteFile(dir / "nginx.conf", NginxConfig(dir, listen, upstream, publicBases, types), error)) return false;
  // Lists where nginx listens, not the public addresses, in the role-to-address shape that
  // ReadBases reads.
  boost::json::object rolesOut;
  for (const auto& [role, base] : listen) rolesOut[role] = base;
  return WriteFile(dir / "roles.json", boost::json::serialize(rolesOut) + "\n", error);
}

}  // namespace content_server
