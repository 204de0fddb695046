#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/web/WebForm.h"

namespace engine {

class WebRequest;
struct WebResult;
namespace detail {
// A request's result is written by the web service only, in Pump, so it never changes within a
// frame.
void SetWebResult(WebRequest& request, WebResult&& result);
}  // namespace detail

// What a reply may hold at most: JSON replies are small, pictures are not.
enum class WebBody { Json, Picture };

// How a request ended. Read it only once finished is set.
struct WebResult {
  bool finished = false;
  bool cancelled = false;
  long status = 0;    // the HTTP status; 0 when no reply came (and for file reads)
  std::string body;   // the reply as received (also the body of an HTTP error reply)
  std::string error;  // empty when the whole reply arrived with a status below 400
  // Finished with the whole reply and no error.
  bool ok() const { return finished && error.empty(); }
};

// One web request: a form POST, a GET, or a read of a file:// address inside the data folder.
// Made by Web; it answers in a frame after the one that started it, on the main thread.
class WebRequest {
 public:
  uint64_t id() const { return id_; }
  const std::string& method() const { return method_; }
  const std::string& url() const { return url_; }
  const WebForm& form() const { return form_; }
  WebBody body() const { return body_; }
  bool finished() const { return result_.finished; }
  const WebResult& result() const { return result_; }
  // Ends the request now without a reply (finished and cancelled).
  void Cancel();

 private:
  friend class Web;
  friend void detail::SetWebResult(WebRequest&, WebResult&&);
  uint64_t id_ = 0;
  std::string method_, url_;
  WebForm form_;
  WebBody body_ = WebBody::Json;
  Ref<Component> owner_;
  bool owned_ = false;
  WebResult result_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

}  // namespace engine
