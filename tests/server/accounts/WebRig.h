/*
 * Runs the accounts service on a thread of its own and offers short calls for the requests that
 * tests make. These go through get or post, which name the sender in a header and turn the result
 * into a Reply. Mails are not caught in memory but read back from the outbox folder, which is how
 * a test gets hold of a reset token. Store, clock and log text are open to tests for direct
 * checks.
 */
#pragma once

#include "tests/server/TempFolder.h"

#include "server/accounts/AccountService.h"
#include "server/accounts/WebService.h"
#include "server/auth/Clock.h"
#include "server/store/SqliteStore.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

// The real web service on a loopback port with a fresh data folder, a clock
// the test moves, and the cheapest password hashes. It trusts
// X-Forwarded-For, so a test can speak from any address.
class WebRig {
public:
  static constexpr int64_t START_MS = 1'800'000'000'000;

  // A status of -1 means that no HTTP answer came; the body then tells the client's error.
  struct Reply {
    int status = 0;
    std::string body;
  };

  WebRig()
      : log(logText), store(folder.path() / "tessaland.db"),
        hasher(tessaland::server::HashCost::cheapForTests()), sessions(std::string(32, 's')),
        mailer(outboxFolder(), "tessaland@example.org", clock),
        accounts(store, clock, hasher, sessions, mailer, log,
                 {"https://play.example.org", screenshotFolder()}),
        web(accounts, log, {true}) {
    // The port is fixed and the folders are made before the thread starts, so the first request
    // already finds them. A failed bind throws while there is no thread to join.
    port = web.bind("127.0.0.1", 0);
    if (port <= 0) {
      throw std::runtime_error("cannot bind");
    }
    std::filesystem::create_directories(outboxFolder());
    std::filesystem::create_directories(screenshotFolder());
    thread = std::thread([this] {
      web.run();
      served = true;
    });
  }

  ~WebRig() {
    // stop() only takes once the listener runs.
    while (!served) {
      web.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    thread.join();
  }

  // A new client for each call, so threads can send at the same time without sharing a connection.
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(10);
    return c;
  }

  static Reply reply(const httplib::Result &result) {
    if (!result) {
      return {-1, "no reply: " + httplib::to_string(result.error())};
    }
    return {result->status, result->body};
  }

  Reply get(const std::string &path, const httplib::Params &params, const std::string &from = "10.0.0.1") const {
    return reply(client().Get(path, params, {{"X-Forwarded-For", from}}, httplib::Progress()));
  }

  Reply post(const std::string &path, const std::string &formBody, const std::string &from = "10.0.0.1") const {
    return reply(client().Post(path, {{"X-Forwarded-For", from}}, formBody, "application/x-www-form-urlencoded"));
  }

  Reply login(const std::string &name, const std::string &password, const std::string &from = "10.0.0.1") const {
    return get("/Auth/loginmobile", {{"username", name}, {"password", password}, {"gameID", "tessaland"}}, from);
  }

  // Sends the password twice, so a test of differing passwords has to call get itself.
  Reply registerAccount(const std::string &name, const std::string &password, const std::string &email,
                        const std::string &from = "10.0.0.1") const {
    return get("/Auth/registermobile/aff/android_tessaland",
               {{"username", name}, {"password", password}, {"password2", password}, {"email", email}}, from);
  }

  Reply forgot(const std::string &email, const std::string &from = "10.0.0.1") const {
    return get("/Auth/mobileforgot", {{"email", email}}, from);
  }

  // Every mail in the outbox, oldest first.
  std::vector<std::string> mails() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(outboxFolder())) {
      names.push_back(entry.path().string());
    }
    // A directory is listed in no fixed order; the age order rests on file names that sort by
    // time.
    std::sort(names.begin(), names.end());
    std::vector<std::string> texts;
    for (const auto &name : names) {
      std::ifstream in(name);
      texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return texts;
  }

  // The reset token of the newest mail.
  std::string lastResetToken() const {
    auto all = mails();
    if (all.empty()) {
      return {};
    }
    const std::string marker = "/Auth/reset?token=";
    size_t at = all.back().find(marker);
    if (at == std::string::npos) {
      return {};
    }
    size_t start = at + marker.size();
    // From "token=abc\r\n" this cuts "abc". If no line end follows, the rest of the mail is taken.
    return all.back().substr(start, all.back().find_first_of("\r\n", start) - start);
  }

  std::filesystem::path outboxFolder() const { return folder.path() / "outbox"; }
  std::filesystem::path screenshotFolder() const { return folder.path() / "reports"; }

  // Members are built in this order and destroyed in reverse: the folder comes first because the
  // database and outbox paths lie in it, and the log text precedes the log that writes to it.
  TempFolder folder;
  tessaland::server::ManualClock clock{START_MS};
  std::ostringstream logText;
  tessaland::server::Log log;
  tessaland::server::SqliteStore store;
  tessaland::server::PasswordHasher hasher;
  tessaland::server::SessionTokens sessions;
  tessaland::server::OutboxMailer mailer;
  tessaland::server::AccountService accounts;
  tessaland::server::WebService web;
  int port = 0;
  // Set by the server thread and read by the destructor, hence atomic.
  std::atomic<bool> served{false};
  std::thread thread;
};
