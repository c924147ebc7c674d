/*
 * Lets the player set up a local game and opens the table with the result. The mode read from data
 * picks the texts and the save slot, so it is settled before anything else is filled in.
 * setUpSeats loads defaults and stored choices into the seats; from then on checkboxStep keeps
 * participantsColors, the dimming and the START button in step. START turns the seats into
 * parameters through newGameParameters, while RESUME passes on the saved game; both end in
 * openTable.
 */
#include "app/screens/SoloView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/platform/App.h"
#include "app/platform/SettingsStore.h"
#include "app/screens/IntroView.h"
#include "app/screens/MenuTexts.h"
#include "app/screens/RobotLevelControl.h"
#include "app/screens/SoloClass.h"
#include "app/shell/Game.h"
#include "app/shell/ScreenRegistry.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"
#include "core/text/Texts.h"

namespace tessaland {


namespace {

constexpr const char* IS_PASS_TO_PLAYER = ScreenParams::IS_PASS_TO_PLAYER;
constexpr const char* IS_SINGLE_PLAYER = ScreenParams::IS_SINGLE_PLAYER;

// "green_select" gives "green"; a name without an underscore comes back whole.
std::string colourOf(const Checkbox& checkbox) { return checkbox.name.substr(0, checkbox.name.find('_')); }

}  // namespace

void SoloView::onAddedToStage() {
  BaseView::onAddedToStage();
  art_ = &addAssetView(std::make_shared<SoloClass>(textures()));
  // value() throws on JSON that is not an object, so that is tested first; without parameters the
  // screen is in solo mode.
  passToPlayer_ = data.is_object() && data.value(IS_PASS_TO_PLAYER, false);
  const Texts& texts = Texts::inst();
  art_->title().setText(texts.get(passToPlayer_ ? MenuTexts::PASS_TO_PLAYER : MenuTexts::PLAY_SOLO));
  setButtonLabel(art_->start_btn(), texts.get(MenuTexts::START));
  setButtonLabel(art_->restore_btn(), texts.get(MenuTexts::RESUME));

  const bool saved = !settings().getString(saveKey()).empty();
  art_->restore_btn().alpha = saved ? 1 : RESUME_DIMMED_ALPHA;

  setUpSeats();

  art_->start_btn().onPress = [this] { start(); };
  art_->restore_btn().onPress = [this] { resume(); };
  art_->back_btn().onPress = [this] { changeView<IntroView>(); };

  // What was typed survives the window's close and an end in the background
  // as it survives START.
  closing_ = app().onClosing([this] { storeSeats(); });
  background_ = app().onActiveChanged([this](bool active) {
    if (!active) storeSeats();
  });
}

void SoloView::onRemovedFromStage() {
  // Both hooks capture this and read the seats through art_, so they must not outlive the view's
  // time on the stage.
  closing_.cancel();
  background_.cancel();
  BaseView::onRemovedFromStage();
}

void SoloView::onBack() { changeView<IntroView>(); }

// Depends on passToPlayer_, so it is right only once onAddedToStage has read the mode. Each mode
// has a slot of its own.
std::string SoloView::saveKey() const {
  return SettingsStore::gameSaveKey(passToPlayer_ ? SettingsStore::GAME_SAVE_PASS : SettingsStore::GAME_SAVE_SOLO);
}

void SoloView::setUpSeats() {
  const Texts& texts = Texts::inst();
  SettingsStore& store = settings();
  const auto& seats = art_->seats();
  for (std::size_t i = 0; i < seats.size(); ++i) {
    const SoloClass::Seat& seat = seats[i];
    const std::string& c = seat.colour;
    const std::string n = std::to_string(i + 1);
    if (passToPlayer_) {
      seat.nameField->setText(texts.get(MenuTexts::PLAYER) + " " + n);
    } else {
      // In solo, seat 0 gets the bare player word and the others the robot word with their index:
      // the third seat is robot 2. Only the first name can be edited.
      seat.nameField->setText(i == 0 ? texts.get(MenuTexts::PLAYER)
                                     : texts.get(MenuTexts::ROBOT) + " " + std::to_string(i));
      seat.nameField->editable = i == 0;
    }
    const bool taken = i < 2;
    seat.avatar->alpha = taken ? 1 : SEAT_AWAY_ALPHA;
    seat.select->setChecked(taken);
    const std::string storedName = store.getString(SettingsStore::playerNameKey(c));
    // An empty stored name counts as none, so a field that was stored blank shows its default
    // again.
    if (!storedName.empty()) seat.nameField->setText(storedName);

    if (i == 0) {
      // The first seat is always taken.
      seat.select->enabled = false;
      continue;
    }
    RobotLevelControl& robots = *seat.robots;
    if (passToPlayer_) robots.visible = false;
    robots.alpha = i == 1 ? 1 : SEAT_OFF_ALPHA;
    robots.easy_txt().setText(texts.get(MenuTexts::EASY));
    robots.medium_txt().setText(texts.get(MenuTexts::MEDIUM));
    robots.hard_txt().setText(texts.get(MenuTexts::HARD));
    // robotLevel is what goes to the game and the frame is what the player sees, so the two are
    // set together here and in the handlers below.
    robots.robotLevel = RobotLevelControl::MEDIUM;
    robots.gotoFrame(RobotLevelControl::MEDIUM);
    RobotLevelControl* control = &robots;
    for (const auto& [button, level] : {std::pair{&robots.easy_btn(), RobotLevelControl::EASY},
                                        std::pair{&robots.medium_btn(), RobotLevelControl::MEDIUM},
                                        std::pair{&robots.hard_btn(), RobotLevelControl::HARD}}) {
      // The level is copied into a string of the handler's own, because the handler runs long
      // after this loop's pairs are gone.
      button->onPress = [control, level = std::string(level)] {
        control->robotLevel = level;
        control->gotoFrame(level);
      };
    }
    // has() tells a seat that was never stored, which keeps its default, from one stored as
    // unticked. Going through checkboxStep also updates the seat order and START: with red stored
    // as unticked and no other robot ticked, only blue is left and START is disabled.
    if (store.has(SettingsStore::robotSelectedKey(c))) {
      checkboxStep(*seat.select, store.getString(SettingsStore::robotSelectedKey(c)) == Checkbox::CHECKED);
    }
    if (store.has(SettingsStore::robotLevelKey(c))) {
      robots.robotLevel = store.getString(SettingsStore::robotLevelKey(c));
      robots.gotoFrame(robots.robotLevel);
    }
    Checkbox* box = seat.select.get();
    // The box has flipped itself when this runs: it selects from frame 1.
    seat.select->onChange = [this, box](bool checked) { checkboxStep(*box, checked); };
  }
}

// Safe to repeat with the same state, as a colour is added only when absent and erased only when
// present. A seat ticked again goes to the end: from blue, red, green, unticking and ticking red
// gives blue, green, red.
void SoloView::checkboxStep(Checkbox& checkbox, bool selected) {
  checkbox.setChecked(selected);
  const std::string colour = colourOf(checkbox);
  const SoloClass::Seat& seat = art_->seat(colour);
  const double alpha = selected ? 1 : SEAT_OFF_ALPHA;
  if (seat.robots) seat.robots->alpha = alpha;
  seat.avatar->alpha = alpha;
  // The two branches below exclude each other, so erase does not use an iterator that push_back
  // has invalidated.
  const auto at = std::find(participantsColors.begin(), participantsColors.end(), colour);
  if (selected && at == participantsColors.end()) participantsColors.push_back(colour);
  if (!selected && at != participantsColors.end()) participantsColors.erase(at);
  if (participantsColors.size() < 2) {
    disableButton(art_->start_btn());
  } else {
    enableButton(art_->start_btn());
  }
}

nlohmann::json SoloView::newGameParameters() const {
  nlohmann::json levels = nlohmann::json::array();
  // Starts at 1 because blue, the first entry, has no level control to read; whoever changes
  // participantsColors must keep blue in front. Levels are thus one shorter than names: for blue,
  // red, green, levels[0] is red's and names[0] is blue's.
  for (std::size_t i = 1; i < participantsColors.size(); ++i) {
    levels.push_back(art_->seat(participantsColors[i]).robots->robotLevel);
  }
  nlohmann::json names = nlohmann::json::array();
  for (const std::string& c : participantsColors) names.push_back(art_->seat(c).nameField->text());
  nlohmann::json params = {
      {ScreenParams::LEVELS, levels},
      {ScreenParams::NAMES, names},
      {ScreenParams::GAME_TYPE, gameTypeID},
      {ScreenParams::NUM_PLAYERS, participantsColors.size()},
      {ScreenParams::PLAYER_COLORS, participantsColors},
  };
  params[passToPlayer_ ? IS_PASS_TO_PLAYER : IS_SINGLE_PLAYER] = true;
  return params;
}

void SoloView::start() {
  if (!art_->start_btn().enabled()) return;
  if (settings().getString(saveKey()).empty()) {
    startNewGame();
    return;
  }
  // The new game's first turn replaces the save: ask first.
  std::weak_ptr<Node> self = weak_from_this();
  const Texts& texts = Texts::inst();
  Game::showYesNoAlert(texts.get(REPLACE_TITLE), texts.get(REPLACE_TEXT), [this, self](bool yes) {
    // The answer comes later, when the view may be gone, so the weak pointer is tested before this
    // is used.
    if (yes && !self.expired()) startNewGame();
  });
}

void SoloView::startNewGame() {
  Button& startButton = art_->start_btn();
  // Tested again, as the button's state may have changed while the question was open.
  if (!startButton.enabled()) return;
  storeSeats();
  // Disabled before the table opens, so a second press stops at the check in start().
  disableButton(startButton);
  openTable(newGameParameters());
}

// Leaves the stored solo seats alone in the other mode. The tick is stored as the box's state
// label, the form setUpSeats compares with Checkbox::CHECKED.
void SoloView::storeSeats() {
  if (passToPlayer_) return;
  SettingsStore& store = settings();
  for (const SoloClass::Seat& seat : art_->seats()) {
    store.setString(SettingsStore::playerNameKey(seat.colour), seat.nameField->text());
    store.setString(SettingsStore::robotSelectedKey(seat.colour), seat.select->stateLabel());
    if (seat.robots) store.setString(SettingsStore::robotLevelKey(seat.colour), seat.robots->robotLevel);
  }
  store.flush();
}

void SoloView::resume() {
  const std::string saved = settings().getString(saveKey());
  // RESUME is only dimmed without a save, not disabled, so a press can still get here.
  if (saved.empty()) return;
  nlohmann::json params = {{ScreenParams::RESTORE_GAME, saved}};
  params[passToPlayer_ ? IS_PASS_TO_PLAYER : IS_SINGLE_PLAYER] = true;
  openTable(std::move(params));
}

void SoloView::openTable(nlohmann::json params) {
  if (!changeViewTo(ScreenRegistry::TABLE, std::move(params))) Game::showAlert(TABLE_MISSING_TITLE, TABLE_MISSING_TEXT);
}

}  // namespace tessaland
