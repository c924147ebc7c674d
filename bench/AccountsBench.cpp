// Logins per second through the account rules and the SQLite store, on the
// production password cost: by password (one Argon2id verification) and by
// remember token (a digest lookup). Both issue a new remember token and a
// session token and commit, as a real login does. The HTTP variant goes
// through the web service on loopback with a keep-alive client.
#include "server/accounts/AccountService.h"
#include "server/accounts/WebService.h"
#include "server/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace tessaland::server;

namespace {

// Discards each message, so whatever mail the account rules send during a run costs nothing and
// needs no mail server.
class NullMailer final : public Mailer {
public:
  void send(const MailMessage &) override {}
};

// A fresh database in a temporary folder of its own, holding one account that has already logged
// in once. The clock, log, hasher, session tokens and mailer are declared before accounts because
// it is built from them; logText likewise comes before the log that writes into it.
struct Service {
  Service() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer that lives through
    // the call, not a temporary.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaland-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    store = std::make_unique<SqliteStore>(folder / "tessaland.db");
    accounts = std::make_unique<AccountService>(*store, clock, hasher, sessions, mailer, log,
                                                AccountServiceConfig{"http://localhost", folder});
    if (accounts->addUser("Anna", "secret1", "anna@example.com") != AccountCheck::Created) {
      throw std::runtime_error("cannot add the account");
    }
    // The reply's "password" field carries the new remember token, not the typed password. Token
    // logins start from this one.
    auto first = accounts->login("Anna", "secret1", "127.0.0.1");
    token = nlohmann::json::parse(first.json)["password"];
  }
  // The order matters: accounts works on *store, so it goes first, and the store goes before the
  // folder that holds its database file. Without the resets both would outlive this body, and the
  // folder would be removed under an open store.
  ~Service() {
    accounts.reset();
    store.reset();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  SystemClock clock;
  std::ostringstream logText;
  Log log{logText};
  PasswordHasher hasher{HashCost::production()};
  SessionTokens sessions{std::string(32, 'b')};
  NullMailer mailer;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<AccountService> accounts;
  std::string token;
};

// The service is built before the loop, so creating the account and the first login are not timed.
// A refusal ends the run, because its time would not be that of a login.
void BM_PasswordLogin(benchmark::State &state) {
  Service service;
  for (auto _ : state) {
    auto result = service.accounts->login("Anna", "secret1", "127.0.0.1");
    if (result.kind != LoginResult::Kind::LoggedIn) {
      state.SkipWithError("login refused");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PasswordLogin)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Parsing the reply belongs to the timed work here, since each iteration needs the token that the
// one before it received.
void BM_TokenLogin(benchmark::State &state) {
  Service service;
  for (auto _ : state) {
    auto result = service.accounts->login("Anna", service.token, "127.0.0.1");
    if (result.kind != LoginResult::Kind::LoggedIn) {
      state.SkipWithError("login refused");
      break;
    }
    // As the app does: the next automatic login sends the new token.
    service.token = nlohmann::json::parse(result.json)["password"];
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TokenLogin)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TokenLoginHttp(benchmark::State &state) {
  Service service;
  WebService web(*service.accounts, service.log, {});
  // Port 0 lets the system pick a free port; the client must connect to the returned number.
  int port = web.bind("127.0.0.1", 0);
  std::atomic<bool> served{false};
  std::thread thread([&] {
    web.run();
    served = true;
  });
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  // Sends each small request at once instead of letting TCP hold it back to merge it with later
  // data.
  client.set_tcp_nodelay(true);
  std::string token = service.token;
  for (auto _ : state) {
    httplib::Params params = {{"username", "Anna"}, {"password", token}, {"gameID", "tessaland"}};
    auto result = client.Get("/Auth/loginmobile", params, httplib::Headers(), httplib::Progress());
    // Parsing without exceptions turns a malformed body into a discarded value, and a failed
    // request becomes a null one. Neither is an object, so the single check below catches both.
    auto reply = result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    if (!reply.is_object()) {
      state.SkipWithError("login refused");
      break;
    }
    token = reply["password"];
  }
  state.SetItemsProcessed(state.iterations());
  // served turns true only after run has returned. Repeating stop covers a call that comes before
  // run has begun serving, which could otherwise leave join waiting forever. A break from the loop
  // also ends up here, as destroying a thread that was not joined would terminate the program.
  while (!served) {
    web.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  thread.join();
}
BENCHMARK(BM_TokenLoginHttp)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Several players' apps at once: the store's commits no longer wait for one
// client's round trip. Each iteration is 4 clients × 50 logins.
void BM_TokenLoginHttpFourClients(benchmark::State &state) {
  constexpr int CLIENTS = 4, LOGINS = 50;
  Service service;
  // Entry i belongs to client i alone. The vectors keep their size once the threads start, so the
  // threads can replace their own tokens without a lock.
  std::vector<std::string> names, tokens;
  for (int i = 0; i < CLIENTS; ++i) {
    names.push_back("Player" + std::to_string(i));
    service.accounts->addUser(names.back(), "secret1", names.back() + "@example.com");
    tokens.push_back(nlohmann::json::parse(service.accounts->login(names.back(), "secret1", "127.0.0.1").json)["password"]);
  }
  WebService web(*service.accounts, service.log, {});
  int port = web.bind("127.0.0.1", 0);
  std::atomic<bool> served{false};
  std::thread thread([&] {
    web.run();
    served = true;
  });
  // The clients outlive the iterations, so their connections can be reused from one batch to the
  // next.
  std::vector<std::unique_ptr<httplib::Client>> clients;
  for (int i = 0; i < CLIENTS; ++i) {
    clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
    clients.back()->set_keep_alive(true);
    clients.back()->set_tcp_nodelay(true);
  }
  // The player threads only raise this flag; the benchmark's state is touched by the main thread
  // alone, after the joins.
  std::atomic<bool> failed{false};
  for (auto _ : state) {
    std::vector<std::thread> players;
    for (int i = 0; i < CLIENTS; ++i) {
      // i is captured by value because the loop changes it while the threads run.
      players.emplace_back([&, i] {
        for (int n = 0; n < LOGINS; ++n) {
          httplib::Params params = {{"username", names[i]}, {"password", tokens[i]}, {"gameID", "tessaland"}};
          auto result = clients[i]->Get("/Auth/loginmobile", params, httplib::Headers(), httplib::Progress());
          auto reply = result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
          if (!reply.is_object()) {
            failed = true;
            return;
          }
          tokens[i] = reply["password"];
        }
      });
    }
    for (auto &player : players) {
      player.join();
    }
    if (failed) {
      state.SkipWithError("login refused");
      break;
    }
  }
  // One iteration counts as 4 × 50 = 200 logins, so 10 iterations report 2000 items. The time
  // shown is still that of a whole batch, including starting and joining its threads.
  state.SetItemsProcessed(state.iterations() * CLIENTS * LOGINS);
  while (!served) {
    web.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  thread.join();
}
BENCHMARK(BM_TokenLoginHttpFourClients)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
