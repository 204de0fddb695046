#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "server/HttpRoutes.h"

namespace server {

// Where the game port serves the browser build, so the page and the game's requests share one
// origin.
constexpr const char* kWebPath = "/play/";

// Serves the files of folder (scripts/build-web.sh's build-web/) on routes under kWebPath, read
// once now: plain file names only, nothing in subfolders or outside the folder. A file with a
// NAME.gz copy beside it goes out compressed to clients that take gzip. False with a reason when
// the folder holds no index.html.
bool AddWebFiles(HttpRoutes& routes, const std::filesystem::path& folder, std::string& error);

// Lets pages of these origins ("https://example.org", exact) call the port from their own
// origin: their preflights (OPTIONS, any path) are answered 204 and every reply to them carries
// Access-Control-Allow-Origin. Other origins get neither; with no origins nothing changes.
void AddCors(HttpRoutes& routes, const std::vector<std::string>& origins);

}  // namespace server
