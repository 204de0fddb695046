#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

namespace server_test {

// One reply as it came off the wire.
struct RawReply {
  int status = 0;                              // 0: no whole reply came
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
  }
};

// A TCP connection to a port of 127.0.0.1 from a loopback address of choice, for sending bytes
// exactly as a hostile client would.
class RawClient {
 public:
  explicit RawClient(int port, const char* source = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  RawClient(RawClient&& other) noexcept
      : fd_(other.fd_), connected_(other.connected_), in_(std::move(other.in_)) {
    other.fd_ = -1;
  }

  bool connected() const { return connected_; }

  // False when the server has closed its side for writing (a reset, mostly).
  bool Send(const std::string& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }

  // The next whole reply within the time (HEAD: no body is read).
  RawReply Read(std::chrono::milliseconds limit = std::chrono::milliseconds(3000),
                bool head = false) {
    auto end = std::chrono::steady_clock::now() + limit;
    RawReply reply;
    for (;;) {
      size_t header_end = in_.find("\r\n\r\n");
      if (header_end != std::string::npos) {
        std::string head_text = in_.substr(0, header_end);
        size_t length = 0;
        size_t line_end = head_text.find("\r\n");
        std::string status_line = head_text.substr(0, line_end);
        size_t at = line_end;
        while (at != std::string::npos && at < head_text.size()) {
          size_t next = head_text.find("\r\n", at + 2);
          std::string line = head_text.substr(
              at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
          size_t colon = line.find(':');
          if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value[0] == ' ') value.erase(0, 1);
            reply.headers[name] = value;
          }
          at = next;
        }
        if (!head && reply.headers.count("content-length")) {
          length = std::stoul(reply.headers["content-length"]);
        }
        if (in_.size() >= header_end + 4 + length) {
          reply.status = std::atoi(status_line.c_str() + 9);
          reply.body = in_.substr(header_end + 4, length);
          in_.erase(0, header_end + 4 + length);
          return reply;
        }
        reply.headers.clear();
      }
      if (!Receive(end)) return RawReply{};
    }
  }

  // Whether the server closes the connection within the time (bytes it sends first are kept).
  bool Closed(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      end - std::chrono::steady_clock::now())
                                      .count());
      if (wait <= 0) return false;
      pollfd fds{fd_, POLLIN, 0};
      if (poll(&fds, 1, wait) <= 0) continue;
      char buffer[4096];
      ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
      in_.append(buffer, static_cast<size_t>(n));
    }
  }

  // What has come and not been read as a reply.
  const std::string& unread() const { return in_; }

 private:
  bool Receive(std::chrono::steady_clock::time_point end) {
    int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    end - std::chrono::steady_clock::now())
                                    .count());
    if (wait <= 0) return false;
    pollfd fds{fd_, POLLIN, 0};
    if (poll(&fds, 1, wait) <= 0) return false;
    char buffer[16384];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    in_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  std::string in_;
};

// A POST of a form body to "/" with the given extra header lines.
inline std::string FormPost(const std::string& body, const std::string& extra = "") {
  return "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace server_test
