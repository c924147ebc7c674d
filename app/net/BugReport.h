#pragma once
// The web service's game-error request (a form POST to "/Help/gameerr") in
// its two uses: the bug report the player sends from the table, with a
// screenshot and the whole trace log, and the crash report a crashed run
// left behind. Neither reply is read and a failure is silent: the player is
// never told whether a report arrived.

#include <string>

#include "app/net/FormEncoding.h"
#include "app/platform/CrashReport.h"

namespace tessaland {

class App;
class HttpClient;

class BugReport {
 public:
  static constexpr const char* PATH = "/Help/gameerr";
  // A text that holds this is dropped: the renderer's own complaint, not the player's.
  static constexpr const char* DROPPED_TEXT = "Exceeded maximum number of quads";
  static constexpr const char* GAME_ID = "TESSALAND";
  static constexpr const char* GAME = "tessaland";

  BugReport() = delete;

  // The bug report's fields: msg, username (only with a nickname), gameID,
  // game, version, subject, image.
  static FormFields fields(const std::string& text, const std::string& versionLabel, const ReportSession& session,
                           const std::string& traces, const std::string& imageBase64);
  // The crash report's fields: game, msg, subject, version, and username
  // with a nickname.
  static FormFields crashFields(const CrashReport::Report& report);

  // The table's screenshot, at the design size, over the whole trace log and
  // the player's text, posted to the web service of the current Config
  // without waiting. False when the text was dropped and nothing was sent.
  static bool send(App& app, HttpClient& client, const std::string& text, const ReportSession& session);
  // Posts a report a crashed run left (CrashReport::takePending) to the web
  // service of the current Config without waiting.
  static void sendCrashReport(HttpClient& client, const CrashReport::Report& report);

  // The picture the bug report carries: the app's GPU layer (the table)
  // drawn at the design size, as PNG; when the renderer cannot draw into a
  // texture, the stage as the window shows it. Empty when nothing could be read.
  static std::string screenshotPng(App& app);
};

}  // namespace tessaland
