#pragma once
// The root view of the GPU layer. It shows exactly one screen at a time (its
// bottom-most child) and owns the three alerts that any screen may raise
// above every screen: the OK alert, the Yes/No alert and the prompt, each
// over a modal cover that takes every touch while it shows.
//
// Screen art is laid out at STAGE_WIDTH × STAGE_HEIGHT and stretched to the
// last landscape size the stage had, so it fills the screen exactly; its
// aspect is not kept.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/display/Node.h"
#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class Alert;
class App;
class Button;
class Prompt;
class Rect;
class Stage;
class YesNoAlert;

class Game : public Node {
 public:
  static constexpr int STAGE_WIDTH = 1280;
  static constexpr int STAGE_HEIGHT = 800;
  static constexpr double MODAL_COVER_ALPHA = 0.5;
  static constexpr const char* MODAL_COVER_NAME = "modalCover";

  // The root view, once it has reached the stage.
  static Game* instance;
  static Stage* gameStage;
  static Container* gameStageHolder;
  static Container* popupHolder;
  // The last stage size seen while the stage was wider than high; 0 before.
  static std::int32_t LATEST_STAGE_WIDTH;
  static std::int32_t LATEST_STAGE_HEIGHT;

  // firstView opens when Game reaches the stage.
  Game(App& app, ViewClass firstView);
  ~Game() override;

  std::string typeName() const override { return "Game"; }

  // The screen now shown, or null.
  std::shared_ptr<BaseView> currentView;

  // Replaces the current screen by a new instance of the class, opened with
  // the parameters (null for none).
  void setView(const ViewClass& view, nlohmann::json params = nullptr);
  // setView once the handler now running has returned (at the loop's next
  // turn when none runs), so that a screen may replace itself.
  void requestView(const ViewClass& view, nlohmann::json params = nullptr);

  static void showAlert(const std::string& title, const std::string& text);
  // callback gets true for Yes, false for No.
  static void showYesNoAlert(const std::string& title, const std::string& text,
                             std::function<void(bool)> callback);
  // callback gets the input's text when OK is pressed.
  static void showPrompt(const std::string& title, const std::string& text,
                         std::function<void(const std::string&)> callback);
  static void setButtonLabel(Button& button, const std::string& label);

  // Keeps the stage size when the stage is wider than high.
  static void noteStageSize(int width, int height);
  // How the screen art is stretched: the larger of the latest landscape
  // sides over 1280, the smaller over 800 (the stage's own sides until a
  // landscape size has been seen).
  static double artScaleX();
  static double artScaleY();

  // The alerts and their cover; null before the first screen switch.
  static Alert* alert();
  static YesNoAlert* yesNoAlert();
  static Prompt* prompt();
  static Rect* modalCover();
  // Shows the cover exactly while one of the alerts shows.
  static void refreshModalCover();

 protected:
  void addedToStage() override;
  void removedFromStage() override;

 private:
  void createAlerts();
  void layOutPopups();
  void resized(int width, int height);

  App& app_;
  ViewClass firstView_;
  Subscription resize_;
  std::shared_ptr<Rect> cover_;
  std::shared_ptr<Alert> alert_;
  std::shared_ptr<Prompt> prompt_;
  std::shared_ptr<YesNoAlert> yesNoAlert_;
};

}  // namespace tessaland
