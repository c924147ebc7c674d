/*
 * Runs the server as a child process and judges it from outside, by its exit status, output, files
 * and HTTP answers. The tests cover bad options, the owner-only secret and database, a clean stop,
 * a kill under load and the operators' commands. Each keeps its data in its own TempFolder, and
 * several start more than one process on the same data in turn, so what one process stored is what
 * the next one finds.
 */
#include "ServerChild.h"
#include "TempFolder.h"

#include "server/store/SqliteStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>

extern char **environ;

namespace {

// Port 0 lets the system pick a free port, so tests don't collide; the real one is read from the
// child through port().
std::vector<std::string> serve(const std::filesystem::path &data) {
  return {"--data-dir", data.string(), "--web-listen", "127.0.0.1:0", "--game-listen", "127.0.0.1:0"};
}

// A registration from its own address, so that throttling never slows the
// stream (the server runs with --trust-proxy).
std::string registration(httplib::Client &client, const std::string &name, int number) {
  httplib::Params params = {{"username", name}, {"password", "secret1"}, {"password2", "secret1"},
                            {"email", name + "@example.com"}};
  std::string address = "10.0." + std::to_string(number / 250) + "." + std::to_string(number % 250);
  auto result = client.Get("/Auth/registermobile/aff/android_tessaland", params, {{"X-Forwarded-For", address}},
                           httplib::Progress());
  // A failed request gives an empty string, which can't be mistaken for the answer "9" that the
  // caller counts as success.
  return result ? result->body : std::string();
}

} // namespace

TEST(ServerProcess, ABadOptionOrUnusableDataFolderEndsWithStatusTwoAndOneLine) {
  TempFolder folder;
  std::filesystem::path file = folder.path() / "plain-file";
  std::ofstream(file) << "x";
  // Option errors and an unusable folder end alike. The last two folders can't be used because a
  // plain file stands where a folder is needed, first as the folder itself and then as its parent.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--web-listen", "nohost"},
      {"--web-listen", "127.0.0.1:70000"},
      {"--game-listen", "[::1:18001"},
      {"--db", "postgres:accounts"},
      {"--smtp", "http://mail.example.org"},
      {"--data-dir", file.string()},
      {"--data-dir", (file / "below").string()},
      {"adduser", "OnlyAName"},
  };
  for (const auto &args : cases) {
    ServerChild child(args, folder.path());
    EXPECT_EQ(child.wait(), 2) << args[0];
    std::string err = child.err();
    // rfind with position 0 matches only at the very start, so nothing may be printed before the
    // program's name.
    EXPECT_EQ(err.rfind("tessaland-server: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  ServerChild help({"--help"}, folder.path());
  EXPECT_EQ(help.wait(), 0);
  EXPECT_NE(help.out().find("--game-listen"), std::string::npos);
  EXPECT_NE(help.out().find("message"), std::string::npos);
  // The options for tests work but are kept out of the help.
  EXPECT_EQ(help.out().find("--test-"), std::string::npos);
}

TEST(ServerProcess, MakesItsSecretOwnerOnlyStopsCleanlyAndRefusesAnOpenSecret) {
  TempFolder folder;
  auto data = folder.path() / "data";
  {
    ServerChild server(serve(data), folder.path());
    ASSERT_GT(server.port(), 0) << server.err();
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(), 0);
    EXPECT_NE(server.err().find(" stop\n"), std::string::npos) << server.err();
  }
  struct stat info {};
  ASSERT_EQ(::stat((data / "secret.key").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((data / "tessaland.db").c_str(), &info), 0);
  // Only the bits of group and others are tested; the owner's may be anything.
  EXPECT_EQ(info.st_mode & 077, 0u);

  ::chmod((data / "secret.key").c_str(), 0644);
  // The secret is now readable by everyone, so the server must refuse to start instead of using
  // it.
  ServerChild refused(serve(data), folder.path());
  EXPECT_EQ(refused.wait(), 2);
  EXPECT_NE(refused.err().find("secret file"), std::string::npos) << refused.err();
}

TEST(ServerProcess, EveryAnsweredRegistrationSurvivesAKill) {
  TempFolder folder;
  auto data = folder.path() / "data";
  std::vector<std::string> answered;
  {
    auto args = serve(data);
    args.push_back("--trust-proxy");
    ServerChild server(args, folder.path());
    int port = server.port();
    ASSERT_GT(port, 0) << server.err();
    std::mutex mutex;
    std::atomic<bool> go{true};
    std::vector<std::thread> clients;
    // Three clients register at once, so that the kill lands among requests in progress. The
    // thread number is part of the name and of the address number, which keeps both distinct
    // between threads for the first 1000 tries of each.
    for (int t = 0; t < 3; ++t) {
      clients.emplace_back([&, t] {
        httplib::Client client("127.0.0.1", port);
        for (int i = 0; go; ++i) {
          std::string name = "p";
          name += std::to_string(t) + "_" + std::to_string(i);
          // A name is noted only after its answer has arrived. Those cut off by the kill are left
          // out, as the server promised nothing for them.
          if (registration(client, name, t * 1000 + i) == "9") {
            std::lock_guard lock(mutex);
            answered.push_back(name);
          }
        }
      });
    }
    // Waits until 60 registrations are answered, but at most about 300 * 10 ms, or 3 seconds. The
    // lock is taken after the sleep, so the clients can add names meanwhile.
    for (int i = 0; i < 300; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::lock_guard lock(mutex);
      if (answered.size() >= 60) {
        break;
      }
    }
    // SIGKILL can't be caught, so the server gets no chance to save anything on its way out. The
    // clients are still sending at this moment, because go is cleared only after the process has
    // ended.
    server.signal(SIGKILL);
    // A death by signal is reported as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(server.wait(), 128 + SIGKILL);
    go = false;
    for (auto &client : clients) {
      // Once all threads have joined, answered can be read without the lock.
      client.join();
    }
  }
  // Makes sure that enough registrations were answered for their survival to prove something.
  ASSERT_GE(answered.size(), 20u);

  ServerChild restarted(serve(data), folder.path());
  int port = restarted.port();
  ASSERT_GT(port, 0) << restarted.err();
  httplib::Client client("127.0.0.1", port);
  // The last answered name is the one most at risk from the kill, so it is the one tried through a
  // real login.
  httplib::Params params = {{"username", answered.back()}, {"password", "secret1"}, {"gameID", "tessaland"}};
  auto login = client.Get("/Auth/loginmobile", params, httplib::Headers(), httplib::Progress());
  ASSERT_TRUE(login);
  EXPECT_NE(login->body.find("\"nickname\":\"" + answered.back() + "\""), std::string::npos) << login->body;
  restarted.signal(SIGINT);
  EXPECT_EQ(restarted.wait(), 0);

  // The database is opened directly only after the restarted server has ended.
  tessaland::server::SqliteStore store(data / "tessaland.db");
  EXPECT_EQ(store.integrityCheck(), "ok");
  for (const auto &name : answered) {
    EXPECT_TRUE(store.accountByNickname(name)) << name;
  }
}

TEST(ServerProcess, OperatorsAddAUserThatLogsInAndListTheReports) {
  TempFolder folder;
  auto data = folder.path() / "data";
  // The password comes through standard input, so it isn't among the arguments, which other users
  // can see in the process list.
  ServerChild add({"--data-dir", data.string(), "adduser", "Anna", "anna@example.com"}, folder.path(), "secret1\n");
  EXPECT_EQ(add.wait(), 0) << add.err();
  EXPECT_EQ(add.out(), "added Anna\n");
  // Names are compared without regard to case, so ANNA clashes with Anna even under another email
  // address. The refusal is status 1, where a usage error gives 2.
  ServerChild again({"--data-dir", data.string(), "adduser", "ANNA", "other@example.com"}, folder.path(), "secret2\n");
  EXPECT_EQ(again.wait(), 1);
  EXPECT_NE(again.err().find("taken"), std::string::npos);
  ServerChild tooShort({"adduser", "Bert", "bert@example.com", "--data-dir", data.string()}, folder.path(), "abc\n");
  EXPECT_EQ(tooShort.wait(), 1);

  ServerChild server(serve(data), folder.path());
  int port = server.port();
  ASSERT_GT(port, 0) << server.err();
  httplib::Client client("127.0.0.1", port);
  // The login uses the lower-case name, and the reply must still show it as it was registered.
  httplib::Params params = {{"username", "anna"}, {"password", "secret1"}, {"gameID", "tessaland"}};
  auto login = client.Get("/Auth/loginmobile", params, httplib::Headers(), httplib::Progress());
  ASSERT_TRUE(login);
  // With false as the last argument, a body that isn't JSON gives a discarded value instead of an
  // exception.
  auto reply = nlohmann::json::parse(login->body, nullptr, false);
  EXPECT_EQ(reply["nickname"], "Anna");
  auto report = client.Post("/Help/gameerr", "subject=the%20bag%20is%20empty&version=1.0&username=Anna",
                            "application/x-www-form-urlencoded");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);

  // The reports are listed while the server is still running on the same folder, so both processes
  // have the database in use.
  ServerChild list({"reports", "--data-dir", data.string()}, folder.path());
  EXPECT_EQ(list.wait(), 0) << list.err();
  EXPECT_NE(list.out().find("#1 "), std::string::npos) << list.out();
  EXPECT_NE(list.out().find("subject: the bag is empty"), std::string::npos) << list.out();
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}
