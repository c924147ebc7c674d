#pragma once
// A headless app with the shell, opened on the game table with a real local
// game server (fixed seed), and the moves a player makes on it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/SoloView.h"
#include "app/shell/Alerts.h"
#include "app/table/BoardCamera.h"
#include "app/table/CommandHandler.h"
#include "app/table/DrawnTile.h"
#include "app/table/GameTableView.h"
#include "app/table/MarkerImage.h"
#include "app/table/TableComforts.h"
#include "app/widgets/Button.h"
#include "core/session/SinglePlayerController.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland::test {

inline nlohmann::json soloParams(int numPlayers, std::vector<std::string> levels) {
  static const std::vector<std::string> colours{"blue", "red", "green", "purple", "yellow"};
  return {{ScreenParams::IS_SINGLE_PLAYER, true},
          {ScreenParams::NUM_PLAYERS, numPlayers},
          {ScreenParams::PLAYER_COLORS, std::vector<std::string>(colours.begin(), colours.begin() + numPlayers)},
          {ScreenParams::GAME_TYPE, "standard"},
          {ScreenParams::LEVELS, levels}};
}

inline nlohmann::json passParams(int numPlayers) {
  nlohmann::json p = soloParams(numPlayers, {});
  p.erase(ScreenParams::IS_SINGLE_PLAYER);
  p.erase(ScreenParams::LEVELS);
  p[ScreenParams::IS_PASS_TO_PLAYER] = true;
  return p;
}

class TableTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    CommandHandler::resetInstanceForTests();
    registerScreen(ScreenRegistry::TABLE, viewClass<GameTableView>());
  }
  void TearDown() override {
    rig_.reset();
    CommandHandler::resetInstanceForTests();
    ScreensTest::TearDown();
  }

  // The shell on the solo menu (in a window of width × height when the app
  // is not running yet), then the table opened with the parameters.
  GameTableView& open(const nlohmann::json& params, int width = App::STAGE_WIDTH, int height = App::STAGE_HEIGHT) {
    if (!rig_) {
      RigOptions o = options;
      if (width != App::STAGE_WIDTH || height != App::STAGE_HEIGHT) {
        o.width = width;
        o.height = height;
      }
      o.firstView = viewClass<SoloView>();
      rig_ = std::make_unique<ScreensRig>(dir.path, o);
    }
    rig_->game().setView(viewClass<GameTableView>(), params);
    rig_->settle();
    return table();
  }

  ScreensRig& rig() { return *rig_; }
  GameTableView& table() {
    auto* t = rig_->viewAs<GameTableView>();
    if (!t) throw std::runtime_error("the table is not shown");
    return *t;
  }
  SinglePlayerController& server() { return *table().localServer(); }

  // Lets time pass until the local player holds an unplayed tile with
  // markers shown and uncovered; false when that did not come within maxMs.
  bool untilMyTurn(double maxMs = 60000) {
    return until([this] { return myTurnReady(); }, maxMs);
  }
  bool myTurnReady() {
    GameTableView& t = table();
    return t.isMyTurn() && !t.camera()->centring() && t.currentTile() && !t.currentTile()->tile->positioned() && !t.placeMarkers().empty() &&
           !t.selectingMeeple() && !(t.comforts() && t.comforts()->bannerShowing());
  }
  bool until(const std::function<bool()>& done, double maxMs) {
    for (double waited = 0; waited <= maxMs; waited += 100) {
      if (done()) return true;
      rig_->advance(100);
    }
    return done();
  }

  // The first marker that a tap at its centre reaches: not one off screen or
  // under a control, as on a board too spread for the screen.
  MarkerImage* firstTappableMarker() {
    for (const auto& m : table().placeMarkers()) {
      if (rig_->app().stage().hitTest(m->screenBounds().centre()).get() == m.get()) return m.get();
    }
    return nullptr;
  }
  // Taps it; its place.
  MarkerPoint tapFirstMarker() {
    MarkerImage* m = firstTappableMarker();
    EXPECT_NE(m, nullptr);
    if (!m) return {OFF_BOARD, OFF_BOARD, 0};
    const MarkerPoint place = m->location;
    rig_->tap(*m);
    return place;
  }
  // OK, then the time the camera takes to follow, as a person would wait.
  void pressOk() {
    rig_->tap(*table().okBtn);
    rig_->advance(400);
  }
  // One whole own turn: first marker, OK, no piece, OK.
  void playFirstMarkerNoPiece() {
    tapFirstMarker();
    pressOk();
    pressOk();
  }

  // How the shell starts on the first open (the screen's size).
  RigOptions options;
  std::unique_ptr<ScreensRig> rig_;
};

}  // namespace tessaland::test
