/*
 * Stops the web service while a request hangs inside the mailer, and checks that new connections
 * fail, that run keeps waiting, and that the held request is still answered. The order matters:
 * wait for the mail, stop, try a late client, release, then collect both futures.
 */
#include "tests/server/TempFolder.h"

#include "server/accounts/WebService.h"
#include "server/store/SqliteStore.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <sstream>
#include <thread>

using namespace tessaland::server;

namespace {

// Holds every mail until released, so a request can be caught mid-way.
class HeldMailer final : public Mailer {
public:
  // Both flags are guarded by the one mutex. Waiting on a flag and not just on the signal means
  // that a release before the mail, or a spurious wake-up, does no harm.
  void send(const MailMessage &) override {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  void waitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, released_ = false;
};

} // namespace

TEST(Shutdown, StoppingLetsARequestUnderWayFinishAndAcceptsNoMore) {
  TempFolder folder;
  SystemClock clock;
  std::ostringstream logText;
  Log log(logText);
  SqliteStore store(folder.path() / "tessaland.db");
  PasswordHasher hasher(HashCost::cheapForTests());
  SessionTokens sessions(std::string(32, 's'));
  HeldMailer mailer;
  AccountService accounts(store, clock, hasher, sessions, mailer, log, {"http://localhost", folder.path()});
  ASSERT_EQ(accounts.addUser("Anna", "secret1", "anna@example.com"), AccountCheck::Created);
  WebService web(accounts, log, {});
  // Port 0 lets the system choose, and bind returns the port it got.
  int port = web.bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  auto served = std::async(std::launch::async, [&] { web.run(); });

  auto underWay = std::async(std::launch::async, [&] {
    httplib::Client client("127.0.0.1", port);
    httplib::Params params = {{"email", "anna@example.com"}};
    auto result = client.Get("/Auth/mobileforgot", params, httplib::Headers(), httplib::Progress());
    return result ? result->body : "no reply";
  });
  // Without this, stop could run before the request has arrived, and nothing would be under way.
  // It also proves that the listener is running.
  mailer.waitUntilEntered();
  web.stop();
  // The listener is closed at once...
  httplib::Client late("127.0.0.1", port);
  late.set_connection_timeout(1);
  EXPECT_FALSE(late.Get("/"));
  // The mail is still held, so run must not have returned yet.
  EXPECT_EQ(served.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  // ...and the request under way still gets its answer before run returns.
  mailer.release();
  EXPECT_EQ(underWay.get(), "9");
  EXPECT_EQ(served.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}
