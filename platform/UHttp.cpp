/*
 * Loads a picture or a text and reports the end by an event on the loader. Read picks the route: a
 * packed picture is read at once, while cached files and downloads go through Fetch, which keeps
 * the request in request_ and hands the result to that route's callback. The routes end in Finish,
 * which drops the request and sends the event. Listeners must be added before Read, because a
 * packed picture sends its event while Read is still running.
 */
#include "platform/UHttp.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Png.h"
#include "engine/store/ContentFolder.h"
#include "engine/store/DataFolder.h"
#include "engine/web/Web.h"
#include "events/TxtEvent.h"

namespace fs = std::filesystem;

namespace {

bool MakeCacheFolder() { return engine::DataFolder::MakeFolders(UHttp::GetLocalDataPath()); }

// Cached files are read through the same web layer as downloads. The name is escaped since "#",
// "?" or "%" would otherwise count as URL syntax: "a b.png" becomes "a%20b.png".
std::string FileUrl(const std::string& fileName) {
  return "file://" + UHttp::GetLocalDataPath() + UHttp::EncodeName(fileName);
}

// Writes bytes beside the target and renames them over it, so a killed write never leaves a
// half file under the real name.
bool WriteReplacing(const std::string& fileName, const std::string& bytes) {
  // The name check comes before the join, so the target stays directly inside the cache folder.
  if (!UHttp::IsPlainName(fileName) || !MakeCacheFolder()) return false;
  const std::string target = UHttp::GetLocalDataPath() + fileName;
  // The temporary file sits in the same folder because a rename replaces the target in one step
  // only within one file system. The process id keeps two running games from sharing it.
  const std::string temp = UHttp::GetLocalDataPath() + ".part-" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they reach the disk, so the flush must come before the
    // stream is tested.
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

void UHttp::Read(const std::string& FileName, int Type, bool check, bool isResources,
                 const std::optional<std::string>& Path) {
  // isResources wins over check and Type, so a packed picture never touches the cache or the web.
  if (isResources) {
    ReadResourcesImage(FileName);
    return;
  }
  if (check) {
    if (Type != image) return;
    // Kept for ReadLocalImage, whose callback needs it if the cached picture turns out damaged.
    path_ = Path;
    // A name that is no plain file name is never looked up in the cache, only downloaded.
    if (IsPlainName(FileName) && CheckLocalImage(FileName))
      ReadLocalImage(FileName);
    else
      ReadWebImage(Path, FileName);
    return;
  }
  if (Type != json) return;
  if (Path)
    GetWebTxt(Path, FileName);
  else
    GetLocalTxt(FileName);
}

void UHttp::ReadResourcesImage(const std::string& Url) {
  texture.reset();
  // The given extension is cut and ".png" put in its place: "star.jpg" looks for
  // "Resources/star.png". A name with a folder in it is not plain and leaves the texture empty.
  std::optional<std::string> name = GetFileName(Url, image);
  if (name && IsPlainName(*name)) {
    const std::string file = engine::ContentFolder::File("Resources/" + *name + ".png");
    if (!file.empty()) texture = engine::ReadPictureFile(file);
  }
  Finish(true);
}

bool UHttp::CheckLocalImage(const std::string& fileName) {
  const std::string folder = GetLocalDataPath();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    // A folder made just now is empty, so the answer is false without a lookup.
    MakeCacheFolder();
    return false;
  }
  return IsPlainName(fileName) && fs::is_regular_file(folder + fileName, ec);
}

void UHttp::ReadLocalImage(const std::string& fileName) {
  MakeCacheFolder();
  Fetch(FileUrl(fileName), engine::WebBody::Picture,
        [fileName](UHttp& self, const engine::WebResult& result) {
          // An unreadable file ends in the error event; only one that was read but does not decode
          // leads to a download.
          if (!result.ok()) return self.Finish(false);
          if (auto picture = engine::DecodePicture(result.body)) {
            self.texture = std::move(picture);
            return self.Finish(true);
          }
          // A damaged cache file would fail every later run too: drop it and fetch it anew.
          engine::Log::Write("UHttp: cached " + fileName + " does not decode; downloading again");
          std::error_code ec;
          fs::remove(GetLocalDataPath() + fileName, ec);
          // Finish is not called on this path; the download that starts here sends the event
          // instead.
          self.ReadWebImage(self.path_, fileName);
        });
}

void UHttp::ReadWebImage(const std::optional<std::string>& Path, const std::string& FileName) {
  Fetch(PictureUrl(Path, FileName), engine::WebBody::Picture,
        [FileName](UHttp& self, const engine::WebResult& result) {
          // An error page is no picture, whatever its body decodes as.
          if (!result.ok() || result.status < 200 || result.status > 299) return self.Finish(false);
          std::shared_ptr<engine::Texture> picture = engine::DecodePicture(result.body);
          if (!picture) return self.Finish(false);
          // FileName may be a full web address, whose slashes make it no plain name. Such a
          // picture is delivered but not cached.
          if (IsPlainName(FileName)) {
            // The cache holds PNG data whatever the name says, so "a.jpg" may contain a PNG.
            // DecodePicture gets only the bytes, not the name. Encoding must come before the
            // picture is moved into texture.
            std::vector<uint8_t> png =
                engine::Png::Encode(picture->width, picture->height, picture->rgba);
            if (!self.SaveImageToLocal(FileName, std::string(png.begin(), png.end())))
              engine::Log::Write("UHttp: cannot cache " + FileName);
          }
          // Set before Finish, since listeners may read the texture while the event is being sent.
          // A failed cache write does not stop the delivery.
          self.texture = std::move(picture);
          self.Finish(true);
        });
}

void UHttp::GetLocalTxt(const std::string& fileName) {
  MakeCacheFolder();
  if (!IsPlainName(fileName)) {
    Finish(false);
    return;
  }
  Fetch(FileUrl(fileName), engine::WebBody::Json, [](UHttp& self, const engine::WebResult& result) {
    if (!result.ok()) return self.Finish(false);
    self.Finish(true, std::make_shared<TxtEvent>(result.body));
  });
}

void UHttp::GetWebTxt(const std::optional<std::string>& Path, const std::string& FileName) {
  const std::string url = TextUrl(Path, FileName);
  Fetch(url, engine::WebBody::Json, [url](UHttp& self, const engine::WebResult& result) {
    if (!result.ok() || result.status < 200 || result.status > 299) return self.Finish(false);
    // The text is read back from the cache, so one that could not be written is a failure.
    if (!self.SaveTxtToLocal(GetFileName(url, json).value_or(""), result.body))
      return self.Finish(false);
    self.Finish(true, std::make_shared<TxtEvent>(""));
  });
}

bool UHttp::SaveImageToLocal(const std::string& fileName, const std::string& pngData) {
  return WriteReplacing(fileName, pngData);
}

bool UHttp::SaveTxtToLocal(const std::string& fileName, const std::string& txt) {
  // The added line break makes the cached text one byte longer than the reply.
  return WriteReplacing(fileName, txt + "\n");
}

// "a/b/list.json" gives "list.json" for json, and "star.big.png" gives "star.big" for image.
// Without a separator the whole name comes back.
std::optional<std::string> UHttp::GetFileName(const std::string& Name, int Type) {
  if (Type == json) {
    size_t slash = Name.rfind('/');
    return slash == std::string::npos ? Name : Name.substr(slash + 1);
  }
  if (Type == image) {
    size_t dot = Name.rfind('.');
    return dot == std::string::npos ? Name : Name.substr(0, dot);
  }
  return std::nullopt;
}

std::string UHttp::GetLocalDataPath() { return engine::DataFolder::Path() + "/Resources/"; }

bool UHttp::IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  // The bytes are taken as unsigned so that UTF-8 names pass; as negative values they would fall
  // below 0x20 and be refused.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

std::string UHttp::EncodeName(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits come first: byte 0xC3 gives 12 and 3, so "%C3". A signed byte could
      // give a negative index here.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UHttp::PictureUrl(const std::optional<std::string>& Path, const std::string& FileName) {
  // A given Path comes first, and the name is then escaped even if it is a full address. Without a
  // Path, a name containing "http" is used unchanged.
  if (Path) return *Path + EncodeName(FileName);
  if (FileName.find("http") != std::string::npos) return FileName;
  return GameData::ImageServiceHost + ImagesFilePath + EncodeName(FileName);
}

std::string UHttp::TextUrl(const std::optional<std::string>& Path, const std::string& FileName) {
  if (Path) return *Path + EncodeName(FileName);
  if (FileName.find("http") != std::string::npos) return FileName;
  return GameData::TxtServiceHost + ConfigFilePath + EncodeName(FileName);
}

void UHttp::Dispose() {
  texture.reset();
  // Must be set before Cancel, so that a callback run by the cancellation finds the loader
  // disposed and stops.
  disposed_ = true;
  if (request_) request_->Cancel();
  request_.reset();
  StopAllRoutines();
  if (sceneObject()) gameObject().Destroy();
}

void UHttp::Finish(bool ok, EventData data) {
  // The request is dropped before the event goes out, and nothing touches the loader after the
  // dispatch, so a listener may call Dispose from its handler.
  request_.reset();
  if (disposed_) return;
  const char* name = ok ? EVENT_HTTP_LOCDCOMPLTE : EVENT_HTTP_ERROR;
  if (data)
    dispatchEvent(name, std::move(data));
  else
    dispatchEvent(name);
}

void UHttp::Fetch(const std::string& url, engine::WebBody body,
                  std::function<void(UHttp&, const engine::WebResult&)> then) {
  request_ = engine::Web::Get(url, this, body);
  engine::Ref<UHttp> self(this);
  engine::Web::Await(*this, "UHttp", request_,
                     [self, then = std::move(then)](const engine::WebResult& r) {
                       UHttp* loader = self.get();
                       // The loader may be gone or disposed by the time the reply arrives; then
                       // the route's callback is skipped and no event follows.
                       if (!loader || loader->disposed_ || r.cancelled) return;
                       then(*loader, r);
                     });
}
