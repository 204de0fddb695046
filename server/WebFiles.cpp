/*
 * Serves the browser build from memory and lets listed origins call the port. AddWebFiles reads
 * the folder once into a map from file name to contents, type and tag, and its GET route answers
 * from that map, so later changes in the folder do not show. The route handler shares ownership of
 * the map, which keeps it alive after the function returns. AddCors works apart from this, as a
 * filter that adds headers to replies or answers a preflight itself.
 */
#include "server/WebFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace server {
namespace {

struct WebFile {
  std::string type;
  std::string body;
  std::string gzip;  // empty when there is no compressed copy
  std::string etag;
};

// A tag of the file's bytes: a browser that has them asks again with it and gets a 304.
std::string TagOf(const std::string& body) {
  uint64_t hash = 1469598103934665603ull;
  // Each byte is xored in before the multiplication, so order counts as well as content; unsigned
  // overflow simply wraps. The 16 hex digits, two quotes and closing zero take 19 of the 24 bytes
  // below.
  for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
  char text[24];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
  return text;
}

std::string TypeOf(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".webmanifest", "application/manifest+json"},
      {".json", "application/json"},
      {".png", "image/png"},
  };
  // Only the last extension counts, and case matters: "a.PNG" is sent as application/octet-stream.
  auto found = kTypes.find(file.extension().string());
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

bool PlainName(const std::string& name) {
  // Refusing a leading dot leaves out hidden files. The cast is needed because isalnum is
  // undefined for negative char values.
  return !name.empty() && name[0] != '.' && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
}

bool ReadWhole(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that could not be opened has only its fail bit set and gives false; an empty file gives
  // true with out empty.
  return in.good() || in.eof();
}

bool TakesGzip(const HttpRequest& request) {
  const std::string* accept = request.Header("Accept-Encoding");
  return accept && accept->find("gzip") != std::string::npos;
}

}  // namespace

bool AddWebFiles(HttpRoutes& routes, const std::filesystem::path& folder, std::string& error) {
  auto files = std::make_shared<std::map<std::string, WebFile>>();
  std::error_code ec;
  // A folder that cannot be opened gives an empty loop through ec, and the index.html check below
  // reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Compressed copies get no entry of their own: "app.js.gz" is picked up below with "app.js",
    // and without that file it is not served.
    if (!entry.is_regular_file(ec) || !PlainName(name) || entry.path().extension() == ".gz")
      continue;
    WebFile file{TypeOf(entry.path()), "", "", ""};
    if (!ReadWhole(entry.path(), file.body)) continue;
    file.etag = TagOf(file.body);
    std::filesystem::path gz = entry.path();
    gz += ".gz";
    // A failed read may leave part of the copy behind; clearing it makes the file go out
    // uncompressed.
    if (std::filesystem::is_regular_file(gz, ec) && !ReadWhole(gz, file.gzip)) file.gzip.clear();
    (*files)[name] = std::move(file);
  }
  if (!files->count("index.html")) {
    error = "the web folder " + folder.string() + " has no index.html";
    return false;
  }
  routes.AddPrefix("GET", kWebPath, [files](const HttpRequest& request) {
    // "/play/app.js" leaves "app.js". The rest is only a key into the map, never a path on disk,
    // so "../x" finds nothing.
    std::string name = request.path.substr(std::string(kWebPath).size());
    if (name.empty()) name = "index.html";
    auto found = files->find(name);
    if (found == files->end())
      return HttpReply::With(404, "text/plain", "not found\n", "not found");
    const WebFile& file = found->second;
    const std::string* known = request.Header("If-None-Match");
    if (known && *known == file.etag) {
      HttpReply same = HttpReply::With(304, file.type, "", "web file unchanged");
      same.Set("ETag", file.etag);
      same.Set("Vary", "Accept-Encoding");
      same.Set("Cache-Control", "no-cache");
      return same;
    }
    const bool gzip = !file.gzip.empty() && TakesGzip(request);
    HttpReply reply = HttpReply::With(200, file.type, gzip ? file.gzip : file.body, "web file");
    if (gzip) reply.Set("Content-Encoding", "gzip");
    reply.Set("ETag", file.etag);
    // One address has a plain and a gzip form, so caches must keep them apart by what the client
    // accepts.
    reply.Set("Vary", "Accept-Encoding");
    // Asked again each visit (a 200 from memory is cheap); offline the service worker answers.
    reply.Set("Cache-Control", "no-cache");
    return reply;
  });
  // The page's address without its slash.
  routes.Add("GET", std::string(kWebPath).substr(0, std::string(kWebPath).size() - 1),
             [](const HttpRequest&) {
               // With the slash in the address, the page's relative links resolve under /play/ and
               // not under the root.
               HttpReply reply = HttpReply::With(308, "text/plain", "moved\n", "web redirect");
               reply.Set("Location", kWebPath);
               return reply;
             });
  return true;
}

void AddCors(HttpRoutes& routes, const std::vector<std::string>& origins) {
  if (origins.empty()) return;
  auto allowed = std::make_shared<std::vector<std::string>>(origins);
  auto listed = [allowed](const HttpRequest& request) -> const std::string* {
    const std::string* origin = request.Header("Origin");
    if (!origin) return nullptr;
    // The pointer returned is the request's own header, so it must not outlive the request. The
    // match is on the whole string, scheme and port included.
    return std::find(allowed->begin(), allowed->end(), *origin) != allowed->end() ? origin
                                                                                  : nullptr;
  };
  routes.AddFilter([listed](const HttpRequest& request, HttpReply& reply) {
    const std::string* origin = listed(request);
    if (!origin) return;
    // A preflight of a listed origin, whatever the path: the routes know no OPTIONS.
    if (request.method == "OPTIONS") {
      // This replaces the reply outright, so it has to come before the origin header is set below.
      reply = HttpReply::With(204, "text/plain", "", "cors preflight");
      reply.Set("Access-Control-Allow-Methods", "GET, POST");
      reply.Set("Access-Control-Allow-Headers", "Content-Type");
      reply.Set("Access-Control-Max-Age", "600");
    }
    reply.Set("Access-Control-Allow-Origin", *origin);
    // The reply now depends on Origin too, so an existing value is extended and not lost:
    // "Accept-Encoding" becomes "Accept-Encoding, Origin".
    std::string vary = "Origin";
    for (const auto& [name, value] : reply.headers)
      if (EqualsIgnoringCase(name, "Vary")) vary = value + ", Origin";
    reply.Set("Vary", vary);
  });
}

}  // namespace server
