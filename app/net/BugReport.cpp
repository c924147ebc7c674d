/*
 * Builds the form fields of the two kinds of report and posts both to the same address. A player's
 * report gathers the version, the screenshot and the traces at the moment of sending, while a
 * crash report is built only from what the earlier run saved. Both posts are made without a
 * callback, so nothing here learns how they end.
 */
#include "app/net/BugReport.h"

#include "app/display/Screenshot.h"
#include "app/net/Base64.h"
#include "app/net/HttpClient.h"
#include "app/platform/App.h"
#include "app/shell/Config.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

namespace {

std::string gameErrorUrl() { return Config::current().webServiceUrl + BugReport::PATH; }

}  // namespace

FormFields BugReport::fields(const std::string& text, const std::string& versionLabel, const ReportSession& session,
                             const std::string& traces, const std::string& imageBase64) {
  FormFields out;
  // The player's text closes the message, after the traces, and is sent again on its own as the
  // subject.
  out.emplace_back("msg", "[TESSALAND BUG][VERSION: " + versionLabel + " RoomID: " + std::to_string(session.roomID) +
                              "] \n[TRACES]: " + traces + text);
  if (session.nickname) out.emplace_back("username", *session.nickname);
  out.emplace_back("gameID", GAME_ID);
  out.emplace_back("game", GAME);
  out.emplace_back("version", versionLabel);
  out.emplace_back("subject", text);
  out.emplace_back("image", imageBase64);
  return out;
}

// Session and traces come from the report, not from the running app, whose own belong to a
// different run.
FormFields BugReport::crashFields(const CrashReport::Report& report) {
  FormFields out;
  out.emplace_back("game", GAME);
  out.emplace_back("msg", report.text + "roomID:" + std::to_string(report.session.roomID) +
                              " plrID:" + report.session.playerID + " [TRACES]:" + report.traces);
  out.emplace_back("subject", report.text);
  out.emplace_back("version", report.text);
  if (report.session.nickname) out.emplace_back("username", *report.session.nickname);
  return out;
}

std::string BugReport::screenshotPng(App& app) {
  SurfacePtr picture = drawToPicture(app.renderer(), app.gpuLayer(), app.width(), app.height(), App::STAGE_WIDTH,
                                     App::STAGE_HEIGHT);
  // A null picture means the drawing into a texture did not work, and the stage is captured
  // instead.
  if (!picture) picture = app.capture();
  const std::vector<std::uint8_t> png = encodePng(picture.get());
  // The PNG bytes travel in a std::string, zero bytes included, because the length is kept with
  // them.
  return std::string(png.begin(), png.end());
}

bool BugReport::send(App& app, HttpClient& client, const std::string& text, const ReportSession& session) {
  // Tested before anything else, so a dropped text costs no screenshot. The match is
  // case-sensitive and may lie anywhere in the text.
  if (text.find(DROPPED_TEXT) != std::string::npos) return false;
  const std::string versionLabel = Config::current().versionLabel;
  const std::string image = base64Encode(screenshotPng(app));
  client.post(gameErrorUrl(), fields(text, versionLabel, session, UtilsAPI::traces(), image));
  // True means the report was handed to the client, not that it arrived.
  return true;
}

void BugReport::sendCrashReport(HttpClient& client, const CrashReport::Report& report) {
  client.post(gameErrorUrl(), crashFields(report));
}

}  // namespace tessaland
