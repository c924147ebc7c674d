/*
 * TestHttpServer runs a worker thread that takes one connection at a time, reads a single request
 * from it, stores that request under a mutex, waits out the reply delay, replies and closes. The
 * test's own thread meanwhile drives its client with pollUntil and reads copies of the stored
 * requests. The form and Base64 decoders keep no state between calls and can be applied to a
 * recorded query or body. TempDir ties a scratch folder to a scope.
 */
#pragma once
// What the network tests share: a small HTTP/1.1 server on 127.0.0.1 that
// records every request and answers each with a fixed text, the decoding of
// form fields and Base64 the way a web service would do it, and polling an
// HTTP client until something has happened.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/net/HttpClient.h"
#include "tests/app/net/Loopback.h"

namespace tessaland::test {

struct RecordedRequest {
  std::string method;
  // The path without its query.
  std::string path;
  // The text after the first '?', still encoded. It is empty both without a '?' and with nothing
  // behind it.
  std::string query;
  // Names in lower case.
  std::map<std::string, std::string> headers;
  // Without a Content-Length header this holds only what arrived together with the head.
  std::string body;

  // The lookup is exact and the stored names are folded, so "Content-Type" finds nothing where
  // "content-type" does. An absent header and an empty one both give "".
  std::string header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

// Connections are served strictly one after another, so a long reply delay also holds up the next
// client.
class TestHttpServer {
 public:
  // Answers every request with 200 and replyBody, after replyDelay.
  explicit TestHttpServer(std::string replyBody = "ok", std::chrono::milliseconds replyDelay = {})
      : replyBody_(std::move(replyBody)), replyDelay_(replyDelay) {
    // Started in the constructor's body, when every member that serve() uses has been initialised.
    thread_ = std::thread([this] { serve(); });
  }

  // Joining before the members go keeps serve() from using destroyed ones. A reply in progress
  // finishes first, its delay included.
  ~TestHttpServer() {
    stop_ = true;
    thread_.join();
  }

  // The thread holds this object's address, so a copy could not share or take over the running
  // server.
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return listener_.port(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }

  // Returns a snapshot, because the serving thread may append at any moment.
  std::vector<RecordedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_.fd(), POLLIN, 0};
      // The 20 ms limit is what lets the loop notice stop_ while no client connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int conn = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      handle(conn);
      ::close(conn);
    }
  }

  // Appends what the peer sends next; false when it closed, went quiet or the server stops.
  bool readMore(int conn, std::string& buf) {
    char chunk[65536];
    // Up to 250 empty rounds of 20 ms make about 5 seconds of silence. The count starts afresh on
    // each call, so a slow sender only has to keep sending.
    for (int waited = 0; waited < 5000 && !stop_; waited += 20) {
      pollfd p{conn, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(conn, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buf.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    return false;
  }

  void handle(int conn) {
    std::string buf;
    std::size_t headEnd;
    // The whole buffer is searched again after each read, so a blank line split between two reads
    // is still found. If the peer gives up first, nothing is recorded and no reply is sent.
    while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
      if (!readMore(conn, buf)) return;
    }
    RecordedRequest r;
    const std::string head = buf.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t sp1 = requestLine.find(' ');
    const std::size_t sp2 = requestLine.find(' ', sp1 + 1);
    r.method = requestLine.substr(0, sp1);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4, which split into path "/a" and query "x=1".
    const std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::size_t q = target.find('?');
    r.path = target.substr(0, q);
    if (q != std::string::npos) r.query = target.substr(q + 1);
    // lineEnd marks the line break before the next header. The last header has no break behind it
    // because head was cut there, so next becomes npos and ends the loop.
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
      const std::size_t next = head.find("\r\n", lineEnd + 2);
      const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // The cast matters because tolower is undefined for negative char values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        // A value of spaces alone gives npos here, which erases all of it.
        value.erase(0, value.find_first_not_of(' '));
        r.headers[name] = value;
      }
      lineEnd = next;
    }
    // count() comes first so that a request without the header does not gain an empty entry
    // through operator[].
    const std::size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
    r.body = buf.substr(headEnd + 4);
    while (r.body.size() < length) {
      if (!readMore(conn, r.body)) return;
    }
    {
      // Stored before the delay and the reply, so a client that has its answer can rely on the
      // request being listed. The lock ends before the sleep, leaving requests() usable during a
      // slow reply.
      std::lock_guard lock(mutex_);
      requests_.push_back(r);
    }
    std::this_thread::sleep_for(replyDelay_);
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                              std::to_string(replyBody_.size()) + "\r\nConnection: close\r\n\r\n" + replyBody_;
    ::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  std::string replyBody_;
  std::chrono::milliseconds replyDelay_;
  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

// "a%20b+c" becomes "a b c". A '%' with fewer than two characters after it is kept as it stands,
// while two characters that do not start with a hex digit make stoi throw.
inline std::string formDecodeComponent(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      // Together with the loop's own step this passes all three characters of "%41".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Decoded pairs in the order sent.
inline std::vector<std::pair<std::string, std::string>> parseForm(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    // Splitting happens before decoding, so "c=x%26y" stays one pair with the value "x&y". A piece
    // without '=' becomes a name with an empty value.
    const std::size_t eq = pair.find('=');
    out.emplace_back(formDecodeComponent(pair.substr(0, eq)),
                     eq == std::string_view::npos ? std::string() : formDecodeComponent(pair.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return out;
}

// When a name is repeated, the last value wins.
inline std::map<std::string, std::string> formMap(std::string_view body) {
  std::map<std::string, std::string> out;
  for (auto& [name, value] : parseForm(body)) out[name] = value;
  return out;
}

// Strict: only the standard alphabet, whole groups of four, padding at the end.
inline std::optional<std::string> base64Decode(std::string_view text) {
  static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t n = 0;
    int pad = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      // Elsewhere '=' falls through to the alphabet lookup and is refused, as is any character
      // after padding.
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++pad;
        // Padding still shifts, so the bytes keep their places in the 24 bits: "TQ==" gives
        // 5046272, whose top byte is 77, 'M', and two pads suppress the other two bytes.
        n <<= 6;
        continue;
      }
      if (pad > 0) return std::nullopt;
      const std::size_t v = ALPHABET.find(c);
      if (v == std::string::npos) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    out += static_cast<char>(n >> 16);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

// done() is tested before the first poll, so a condition that already holds costs no waiting.
inline bool pollUntil(HttpClient& client, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  return pollUntil([&client] { client.poll(); }, done, timeout);
}

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempDir {
  TempDir() {
    // The counter separates folders within one process, the random number those of test programs
    // running side by side.
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("tessaland-net-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};

}  // namespace tessaland::test
