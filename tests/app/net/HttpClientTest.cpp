/*
 * Checks the HTTP client against a local test server. get and post only queue a request; it moves
 * while something polls, and ends in a callback with the response or an error. A test usually
 * starts a request, polls until the callback has run and compares what the server recorded. The
 * last test leaves the polling to an App's loop, and two others cover requests and clients that
 * are dropped on the way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/net/HttpClient.h"
#include "app/platform/App.h"
#include "tests/app/net/NetTestSupport.h"

namespace tessaland {
namespace {

using namespace std::chrono_literals;
using test::TestHttpServer;

TEST(HttpClientTest, PostSendsAFormBodyAndCompletesOnlyWhenPolled) {
  TestHttpServer server("9");
  HttpClient client;
  std::optional<HttpClient::Response> reply;
  client.post(server.url() + "/Auth/registergoogle", {{"username", "Ann & Bo"}, {"id", "a=b+c"}},
              [&](const HttpClient::Response& r) { reply = r; });

  // Without polling nothing moves: not even the connection is made.
  std::this_thread::sleep_for(150ms);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(reply);
  EXPECT_EQ(client.pending(), 1u);

  ASSERT_TRUE(test::pollUntil(client, [&] { return reply.has_value(); }));
  EXPECT_FALSE(reply->failed()) << reply->error;
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "9");
  EXPECT_EQ(client.pending(), 0u);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/Auth/registergoogle");
  EXPECT_EQ(requests[0].header("content-type"), "application/x-www-form-urlencoded");
  // With an Expect header the client would hold the body back until the server agreed, which costs
  // a wait on servers that do not answer it.
  EXPECT_EQ(requests[0].header("expect"), "");
  const auto fields = test::parseForm(requests[0].body);
  // Compared as a list of pairs, so the order of the fields is checked along with their decoded
  // values.
  const std::vector<std::pair<std::string, std::string>> expected = {{"username", "Ann & Bo"}, {"id", "a=b+c"}};
  EXPECT_EQ(fields, expected);
}

TEST(HttpClientTest, GetCarriesTheFieldsInItsQuery) {
  TestHttpServer server("1");
  HttpClient client;
  std::optional<HttpClient::Response> reply;
  client.get(server.url() + "/Auth/loginmobile", {{"username", "zoë"}, {"password", "p&ss word"}, {"gameID", "tessaland"}},
             [&](const HttpClient::Response& r) { reply = r; });
  ASSERT_TRUE(test::pollUntil(client, [&] { return reply.has_value(); }));
  EXPECT_EQ(reply->body, "1");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/Auth/loginmobile");
  // All fields travel in the address, so nothing may be left for the body.
  EXPECT_TRUE(requests[0].body.empty());
  const auto query = test::formMap(requests[0].query);
  EXPECT_EQ(query.at("username"), "zoë");
  EXPECT_EQ(query.at("password"), "p&ss word");
  EXPECT_EQ(query.at("gameID"), "tessaland");
}

TEST(HttpClientTest, NoCallOrPollWaitsForASlowReply) {
  TestHttpServer server("late", 600ms);
  HttpClient client;
  bool done = false;
  const auto t0 = std::chrono::steady_clock::now();
  client.post(server.url() + "/slow", {{"a", "b"}}, [&](const HttpClient::Response&) { done = true; });
  // Starts with the time post itself took; the loop below raises it to the slowest poll. The reply
  // comes after 600 ms, so a call that waited for it would be far over the 100 ms limit.
  auto longest = std::chrono::steady_clock::now() - t0;
  ASSERT_TRUE(test::pollUntil(
      [&] {
        const auto start = std::chrono::steady_clock::now();
        client.poll();
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
      },
      [&] { return done; }));
  EXPECT_LT(longest, 100ms);
}

TEST(HttpClientTest, RefusedConnectionEndsQuietlyWithAnError) {
  HttpClient client;
  std::optional<HttpClient::Response> reply;
  // No one listens on this port. The failure arrives through the callback like any reply, with
  // status 0 because no HTTP answer was received.
  client.post("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/Help/gameerr", {{"msg", "x"}},
              [&](const HttpClient::Response& r) { reply = r; });
  ASSERT_TRUE(test::pollUntil(client, [&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->failed());
  EXPECT_EQ(reply->status, 0);
  EXPECT_TRUE(reply->body.empty());
  EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClientTest, AnAddressOutsideTheWebFailsInPollNotInPost) {
  HttpClient client;
  std::optional<HttpClient::Response> reply;
  client.get("file:///etc/hostname", {}, [&](const HttpClient::Response& r) { reply = r; });
  // Even an address that is refused outright does not call back from inside get, so a caller can
  // finish its own setup first. The empty body below shows that the local file was not read.
  EXPECT_FALSE(reply);
  ASSERT_TRUE(test::pollUntil(client, [&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->failed());
  EXPECT_TRUE(reply->body.empty());
}

TEST(HttpClientTest, CancelledAndDroppedRequestsNeverCallBack) {
  TestHttpServer server("ok", 200ms);
  int calls = 0;
  {
    HttpClient client;
    const auto id = client.post(server.url() + "/a", {}, [&](const HttpClient::Response&) { ++calls; });
    client.post(server.url() + "/b", {}, [&](const HttpClient::Response&) { ++calls; });
    // Cancelled before the first poll, so no connection was made for it and the server sees /b
    // alone.
    client.cancel(id);
    EXPECT_EQ(client.pending(), 1u);
    // Let the second one reach the server; the client goes before the reply.
    ASSERT_TRUE(test::pollUntil(client, [&] { return !server.requests().empty(); }));
  }
  // Longer than the server's 200 ms delay, so a late reply would have had its chance to call back.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(calls, 0);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/b");
}

TEST(HttpClientTest, CallbackMayStartTheNextRequestAndDropTheClient) {
  TestHttpServer server("ok");
  // Held by pointer so that a callback can destroy it. Both callbacks run inside poll: the first
  // adds a request to the client while it is working, the second deletes it, and poll must not
  // touch its members after that.
  auto client = std::make_unique<HttpClient>();
  bool second = false;
  client->get(server.url() + "/first", {}, [&](const HttpClient::Response&) {
    client->get(server.url() + "/second", {}, [&](const HttpClient::Response&) {
      second = true;
      client.reset();
    });
  });
  // The client is null once the second callback has run, hence the check before each poll.
  ASSERT_TRUE(test::pollUntil([&] { if (client) client->poll(); }, [&] { return second; }));
  EXPECT_FALSE(client);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpClientTest, BoundToAnAppTheLoopDrivesIt) {
  test::TempDir dir;
  AppOptions options;
  options.headless = true;
  options.dataDir = dir.path;
  App app(options);
  TestHttpServer server("from the loop");
  // Declared after the app, so it is destroyed first while the app it is bound to still exists.
  HttpClient client(app);
  std::string body;
  client.get(server.url() + "/x", {}, [&](const HttpClient::Response& r) { body = r.body; });
  // poll is not called here; app.step alone has to move the request on.
  ASSERT_TRUE(test::pollUntil([&] { app.step(false); }, [&] { return !body.empty(); }));
  EXPECT_EQ(body, "from the loop");
}

}  // namespace
}  // namespace tessaland
