#pragma once

#include "server/accounts/AccountService.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace tessaland::server {

struct WebServiceConfig {
  // Take the player's address from the last X-Forwarded-For entry that the
  // reverse proxy in front added; without a proxy this must stay off, or a
  // client could pick its own address.
  bool trustForwardedFor = false;
  size_t maxReportBytes = size_t{4} * 1024 * 1024;
};

// The accounts web service over HTTP: the app's endpoints and the pages.
// Answers are the plain texts and JSON the app reads; a throttled request
// gets 429 with a Retry-After and the code 0, which the app shows as a
// request to try again.
class WebService {
public:
  WebService(AccountService &accounts, Log &log, WebServiceConfig config);
  ~WebService();

  // Binds the address (port 0: any free port); returns the port, or -1.
  int bind(const std::string &host, int port);
  // Serves until stop(); requests under way are finished before it returns.
  void run();
  // May be called from any thread, also before run().
  void stop();

private:
  void addRoutes();

  AccountService &accounts_;
  Log &log_;
  WebServiceConfig config_;
  std::unique_ptr<httplib::Server> http_;
};

} // namespace tessaland::server
