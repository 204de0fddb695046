#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/web/WebRequest.h"
#include "events/EventDispatcher.h"

// Fetches one picture or one text, from the web or from the cache folder, and tells the end by
// an event on itself. A user makes one loader, listens, calls Read once and disposes it.
class UHttp : public EventDispatcher {
 public:
  static constexpr const char* EVENT_HTTP_LOCDCOMPLTE = "http_locd_comleted";
  static constexpr const char* EVENT_HTTP_ERROR = "http_locd_error";
  static constexpr const char* ConfigFilePath = "GameConfig/tessaro/";
  static constexpr const char* ImagesFilePath = "GameImages/tessaro/";
  static constexpr int image = 1;
  static constexpr int json = 2;
  // The picture of a finished picture request; none until one succeeded (or with no picture).
  std::shared_ptr<const engine::Texture> texture;

  // Starts the one request: a packed picture, a cached-or-downloaded picture (check), or a
  // text from the web (Path given) or the cache.
  void Read(const std::string& FileName, int Type, bool check, bool isResources,
            const std::optional<std::string>& Path = std::nullopt);

  // A picture the game carries: Resources/<name without extension>.png of the content folder;
  // success also when there is none (texture stays none).
  void ReadResourcesImage(const std::string& Url);
  // Whether the cache holds fileName; creates the cache folder when it is missing.
  bool CheckLocalImage(const std::string& fileName);
  // Reads a cached picture; one that fails to decode is removed and downloaded again.
  void ReadLocalImage(const std::string& fileName);
  // Downloads a picture; it counts only with a 2xx status and a body that decodes as a PNG or
  // JPEG within the picture limits, and only then is it cached (as PNG).
  void ReadWebImage(const std::optional<std::string>& Path, const std::string& FileName);
  void GetLocalTxt(const std::string& fileName);
  // Downloads a text into the cache under the URL's last segment; success carries an empty txt.
  void GetWebTxt(const std::optional<std::string>& Path, const std::string& FileName);
  // Write a cache file through a temporary name; false when the name is not plain or the
  // write fails.
  bool SaveImageToLocal(const std::string& fileName, const std::string& pngData);
  bool SaveTxtToLocal(const std::string& fileName, const std::string& txt);

  // For type 2 the part after the last "/", for type 1 the part before the last "."; none for
  // any other type.
  static std::optional<std::string> GetFileName(const std::string& Name, int Type);
  // The cache folder: the data folder's "Resources/".
  static std::string GetLocalDataPath();
  // Whether a name may be a cache file: not empty, no "/" or "\", not "." or "..", no control
  // characters, at most 255 bytes.
  static bool IsPlainName(const std::string& name);
  // Every byte but letters, digits and "-_.~" as a %XX escape.
  static std::string EncodeName(const std::string& name);
  // The address of a picture or text request (see Read).
  static std::string PictureUrl(const std::optional<std::string>& Path,
                                const std::string& FileName);
  static std::string TextUrl(const std::optional<std::string>& Path, const std::string& FileName);

  std::shared_ptr<const engine::Texture> GetTexture() const { return texture; }
  // Drops the picture, cancels a waiting request (no event follows) and destroys the object.
  void Dispose();

 private:
  void Finish(bool ok, EventData data = nullptr);
  void Fetch(const std::string& url, engine::WebBody body,
             std::function<void(UHttp&, const engine::WebResult&)> then);

  engine::WebRequestPtr request_;
  std::optional<std::string>
      path_;  // the picture request's Path, for a download after a bad cache file
  bool disposed_ = false;
};
