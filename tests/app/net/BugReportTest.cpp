/*
 * Drives BugReport::send against a local HTTP server and checks the form it posts and the picture
 * inside it. The fixture builds a headless App and points the installed Config at the server; the
 * client is then polled by hand until nothing is pending, and only after that are the server's
 * recorded requests decoded. Config and the trace log are shared by the whole process, so the
 * fixture fills both before each test and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/display/Rect.h"
#include "app/display/SdlHandles.h"
#include "app/net/BugReport.h"
#include "app/net/HttpClient.h"
#include "app/platform/App.h"
#include "app/shell/Config.h"
#include "core/util/UtilsAPI.h"
#include "tests/app/net/NetTestSupport.h"

namespace tessaland {
namespace {

using namespace std::chrono_literals;

const Color TABLE_COLOR = Color::rgb(0x2E7D32);
const Color POPUP_COLOR = Color::rgb(0xC62828);

// A headless app whose window is not the design size, with a table colour on
// the GPU layer and a popup over part of it; Config points at the test server.
class BugReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions options;
    options.headless = true;
    options.width = 1000;
    options.height = 700;
    options.dataDir = dir.path;
    app = std::make_unique<App>(options);
    app->gpuLayer().addChild(std::make_shared<Rect>(1000, 700, TABLE_COLOR));
    app->popupHolder().addChild(std::make_shared<Rect>(500, 350, POPUP_COLOR));

    Config config;
    config.webServiceUrl = server.url();
    config.versionLabel = "2.4.1";
    Config::install(config);
    UtilsAPI::clearTraces();
    UtilsAPI::traceText("connected", false);
    UtilsAPI::traceText("_handleCommand:place_update       |{}", false);
  }

  void TearDown() override {
    // The server goes away with the fixture, so its address must not stay in the installed Config.
    Config::install(Config{});
    UtilsAPI::clearTraces();
  }

  // Sends and waits until the post is over.
  bool sendAndWait(const std::string& text, const ReportSession& session) {
    // The result is kept while the post runs, because send only queues it: the request moves when
    // pollUntil polls the client.
    const bool sent = BugReport::send(*app, client, text, session);
    EXPECT_TRUE(test::pollUntil(client, [&] { return client.pending() == 0; }));
    return sent;
  }

  // Members are destroyed in reverse order: the client goes first, then the app, then the server,
  // and the data directory last, once nothing uses it.
  test::TempDir dir;
  test::TestHttpServer server{"ignored"};
  std::unique_ptr<App> app;
  HttpClient client;
};

TEST_F(BugReportTest, PostsEveryFieldWithTheTraceLogAndAPngOfTheTable) {
  // Holds what a wrong form encoding would damage: a bare + would come back as a space, a bare &
  // would split the field, and the newline and é need escaping too.
  const std::string text = "tile vanished + score=0 & more\nsecond line, café";
  ReportSession session;
  session.roomID = 42;
  session.nickname = "Zoë";
  // Taken before sending, so the expected message is built from the log as it stood when the
  // report was made.
  const std::string traces = UtilsAPI::traces();
  ASSERT_TRUE(sendAndWait(text, session));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/Help/gameerr");
  EXPECT_EQ(requests[0].header("content-type"), "application/x-www-form-urlencoded");

  auto fields = test::formMap(requests[0].body);
  // Counted before the lookups below, since [] on a map adds a missing key and would hide a field
  // that was never sent.
  EXPECT_EQ(fields.size(), 7u);
  // The player's text follows the log directly, with no separator of its own.
  EXPECT_EQ(fields["msg"], "[TESSALAND BUG][VERSION: 2.4.1 RoomID: 42] \n[TRACES]: " + traces + text);
  EXPECT_NE(fields["msg"].find("<br />\n"), std::string::npos);
  EXPECT_EQ(fields["username"], "Zoë");
  EXPECT_EQ(fields["gameID"], "TESSALAND");
  EXPECT_EQ(fields["game"], "tessaland");
  EXPECT_EQ(fields["version"], "2.4.1");
  EXPECT_EQ(fields["subject"], text);

  const auto png = test::base64Decode(fields["image"]);
  ASSERT_TRUE(png);
  ASSERT_GT(png->size(), 8u);
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));

  // Drawn at the design size, and only the table: the popup layer is not in it.
  SurfacePtr picture(IMG_Load_RW(SDL_RWFromConstMem(png->data(), static_cast<int>(png->size())), 1));
  ASSERT_TRUE(picture) << SDL_GetError();
  // One fixed 32-bit format, so the lookup below need not care how the PNG was decoded.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_TRUE(argb);
  EXPECT_EQ(argb->w, App::STAGE_WIDTH);
  EXPECT_EQ(argb->h, App::STAGE_HEIGHT);
  const auto pixel = [&](int x, int y) {
    // pitch is the row length in bytes and may include padding, so y * pitch / 4 gives the row's
    // start in 32-bit pixels; the width must not be used instead.
    const Uint32 v = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
    return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
  };
  // The popup covers the top left part of the window, so this pixel would have its colour if that
  // layer were drawn.
  EXPECT_EQ(pixel(100, 100), TABLE_COLOR);
  // Beyond the 1000 by 700 window: a plain copy of the window would have no pixel here.
  EXPECT_EQ(pixel(1270, 790), TABLE_COLOR);
}

TEST_F(BugReportTest, UsernameOnlyWithANicknameAndOnlyTheEmptyTextIsTooLittle) {
  struct Case {
    std::string text;
    std::optional<std::string> nickname;
  };
  const std::vector<Case> cases = {
      {"never logged in", std::nullopt},
      {"   ", std::nullopt},
      {"logged in", std::string("anna")},
  };
  // The cases share one server, whose list keeps growing: after case i it holds i + 1 requests and
  // the newest is at index i.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ReportSession session;
    session.nickname = cases[i].nickname;
    ASSERT_TRUE(sendAndWait(cases[i].text, session));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), i + 1);
    const auto fields = test::formMap(requests[i].body);
    EXPECT_EQ(fields.at("subject"), cases[i].text);
    EXPECT_EQ(fields.count("username"), cases[i].nickname ? 1u : 0u) << cases[i].text;
    if (cases[i].nickname) {
      EXPECT_EQ(fields.at("username"), *cases[i].nickname);
    }
    // roomID is not set in these sessions, and the message then shows 0.
    EXPECT_NE(fields.at("msg").find("RoomID: 0]"), std::string::npos);
  }
}

TEST_F(BugReportTest, TheRenderersQuadComplaintIsDroppedUnsent) {
  EXPECT_FALSE(BugReport::send(*app, client, "GL: Exceeded maximum number of quads (16384)", ReportSession{}));
  EXPECT_EQ(client.pending(), 0u);
  // Gives a request that was started by mistake time to show up at the server before the list is
  // checked.
  std::this_thread::sleep_for(100ms);
  client.poll();
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tessaland
