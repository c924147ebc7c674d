#pragma once
// Requests to the web service on libcurl's multi interface. A request starts
// at once and moves on only inside poll(), which never waits on the network;
// its completion callback runs there too, so on the thread that polls (the
// app's loop). Bound to an App, the client polls itself from a poll hook
// that exists only while requests are in flight, so an idle client costs
// the loop nothing. Dropping the client cancels what is still open, without
// callbacks.
//
// Nothing here writes to the trace log: a login's query carries a password.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/net/FormEncoding.h"

namespace tessaland {

class App;

class HttpClient {
 public:
  struct Response {
    // The HTTP status; 0 when no reply came.
    long status = 0;
    std::string body;
    // Why the transfer failed; empty when a reply came, whatever its status.
    std::string error;
    bool failed() const { return !error.empty(); }
  };
  using Callback = std::function<void(const Response&)>;
  using RequestId = std::uint64_t;

  static constexpr long CONNECT_TIMEOUT_MS = 15000;
  static constexpr long TOTAL_TIMEOUT_MS = 60000;
  // Replies the app reads are short; a longer one fails rather than fill memory.
  static constexpr std::size_t MAX_REPLY_BYTES = 4 * 1024 * 1024;
  static constexpr int POLL_INTERVAL_MS = 10;

  // Polled by hand.
  HttpClient();
  // Polled by the app's loop while requests are in flight. The client must
  // not outlive the app.
  explicit HttpClient(App& app);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // GET of url with the fields as its query.
  RequestId get(const std::string& url, const FormFields& query, Callback done = nullptr);
  // POST of the fields as an application/x-www-form-urlencoded body.
  RequestId post(const std::string& url, const FormFields& form, Callback done = nullptr);
  // Stops the request; its callback never runs. Unknown ids are ignored.
  void cancel(RequestId id);

  // Moves every open transfer on as far as it can without waiting and runs
  // the callbacks of those that ended. A request that could not start ends
  // here too, with its error. Callbacks may start or cancel requests, and may
  // drop the client.
  void poll();
  // Requests whose callback has not run yet.
  std::size_t pending() const;

  // For requests started afterwards; 0 means no limit.
  void setTimeouts(long connectMs, long totalMs);

 private:
  struct Impl;
  RequestId start(const std::string& url, const std::string* postBody, Callback done);

  std::unique_ptr<Impl> impl_;
};

}  // namespace tessaland
