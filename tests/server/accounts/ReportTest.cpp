/*
 * Posts problem reports the way the app does, as a form with an optional Base64 picture, then
 * reads back the stored rows and the screenshot folder. The helpers build such a form from plain
 * values. Together the tests cover what is kept, which pictures are dropped, and the size limit.
 */
#include "tests/server/accounts/WebRig.h"

#include "server/auth/Crypto.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The lengths are given because the second part starts with zero bytes; without them the string
// would end there.
const std::string PNG = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR tiny picture", 21);

// Turns three bytes at a time into four characters of six bits each and pads the rest with =. The
// 29 bytes of PNG give nine full groups and two bytes over, so 40 characters ending in one =.
std::string base64(const std::string &bytes) {
  // Standard Base64 as the app sends it.
  static const char *ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Without the casts a byte such as 0x89 could be negative and its sign bits would spill over
    // the other bytes.
    unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
    for (int k = 18; k >= 0; k -= 6) out += ALPHABET[(n >> k) & 63];
  }
  // One byte left: its eight bits fill two characters, so "M" becomes "TQ==".
  if (i + 1 == bytes.size()) {
    unsigned n = (unsigned char)bytes[i] << 16;
    out += ALPHABET[(n >> 18) & 63];
    out += ALPHABET[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
    out += ALPHABET[(n >> 18) & 63];
    out += ALPHABET[(n >> 12) & 63];
    out += ALPHABET[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// Values must be encoded, as a + from Base64 would otherwise be read as a space. Keys go in as
// they are, so they have to be plain names.
std::string form(const httplib::Params &params) {
  std::string body;
  for (const auto &[key, value] : params) {
    body += (body.empty() ? "" : "&") + key + "=" + httplib::detail::encode_query_param(value);
  }
  return body;
}

size_t filesIn(const std::filesystem::path &folder) {
  return size_t(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

} // namespace

TEST(Reports, AReportIsStoredWithItsScreenshotUnderAServerMadeName) {
  WebRig rig;
  std::string traces = "[NOW Fri Dec 25 19:00:00 GMT+0000 2026]connected<br />\n";
  auto reply = rig.post("/Help/gameerr",
                        form({{"msg", "[TESSALAND BUG][VERSION: 1.2 RoomID: 7] \n[TRACES]: " + traces + "it broke"},
                              {"username", "Anna"},
                              {"gameID", "TESSALAND"},
                              {"game", "tessaland"},
                              {"version", "1.2"},
                              {"subject", "it broke"},
                              {"image", base64(PNG)},
                              {"file", "../../escape.png"}}));
  EXPECT_EQ(reply.status, 200);
  auto reports = rig.store.reports(10);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].subject, "it broke");
  EXPECT_EQ(reports[0].username, "Anna");
  EXPECT_EQ(reports[0].version, "1.2");
  EXPECT_EQ(reports[0].gameId, "TESSALAND");
  EXPECT_NE(reports[0].msg.find(traces), std::string::npos);
  ASSERT_FALSE(reports[0].screenshotFile.empty());
  EXPECT_EQ(reports[0].screenshotFile.find('/'), std::string::npos);
  std::ifstream in(rig.screenshotFolder() / reports[0].screenshotFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), PNG);
  // Seen from the reports folder, "../../escape.png" points to the parent of the rig's folder;
  // both levels above the reports are checked.
  EXPECT_FALSE(std::filesystem::exists(rig.folder.path() / "escape.png"));
  EXPECT_FALSE(std::filesystem::exists(rig.folder.path().parent_path() / "escape.png"));
}

TEST(Reports, ACrashReportWithoutScreenshotOrNameIsStoredAndABrokenPictureIsLeftOut) {
  WebRig rig;
  EXPECT_EQ(rig.post("/Help/gameerr", form({{"game", "tessaland"}, {"msg", "[x | y | 1.2]boom"}, {"subject", "boom"}}))
                .status,
            200);
  // The first picture is not Base64; the next one decodes but is not a PNG. Both reports are still
  // accepted, just without a file.
  EXPECT_EQ(rig.post("/Help/gameerr", form({{"subject", "picture"}, {"image", "not base64 at all!"}})).status, 200);
  EXPECT_EQ(rig.post("/Help/gameerr", form({{"subject", "gif"}, {"image", base64("GIF89a....")}})).status, 200);
  auto reports = rig.store.reports(10);
  ASSERT_EQ(reports.size(), 3u);
  for (const auto &report : reports) {
    EXPECT_TRUE(report.screenshotFile.empty()) << report.subject;
  }
  EXPECT_EQ(filesIn(rig.screenshotFolder()), 0u);
}

TEST(Reports, AReportAboveFourMegabytesIsRefusedWith413AndNothingStored) {
  WebRig rig;
  // 3,900,029 bytes become 5,200,040 characters, so it is the encoded body that passes the cap.
  std::string image = base64(PNG + std::string(3'900'000, 'x'));
  EXPECT_EQ(rig.post("/Help/gameerr", form({{"subject", "big"}, {"image", image}})).status, 413);

  // Without a length given up front (chunked), the cap holds as well.
  httplib::Client client = rig.client();
  size_t sent = 0;
  auto chunked = client.Post(
      "/Help/gameerr",
      [&](size_t, httplib::DataSink &sink) {
        std::string piece(64 * 1024, 'a');
        if (sent == 0) {
          // "subject=" has eight characters, so the piece keeps its size and the whole body is one
          // long form value. Sending ends after 77 pieces, at 5,046,272 bytes.
          piece.replace(0, 8, "subject=");
        }
        sent += piece.size();
        sink.write(piece.data(), piece.size());
        if (sent >= 5'000'000) {
          sink.done();
        }
        return true;
      },
      "application/x-www-form-urlencoded");
  // The server may refuse and hang up while the client is still writing, which can leave no reply
  // to read. The empty store below is the check that holds in both cases.
  if (chunked) {
    EXPECT_EQ(chunked->status, 413);
  }
  EXPECT_TRUE(rig.store.reports(10).empty());
  EXPECT_EQ(filesIn(rig.screenshotFolder()), 0u);

  // Just under the cap is fine.
  std::string fits = base64(PNG + std::string(2'900'000, 'x'));
  EXPECT_EQ(rig.post("/Help/gameerr", form({{"subject", "fits"}, {"image", fits}})).status, 200);
  EXPECT_EQ(filesIn(rig.screenshotFolder()), 1u);
}
