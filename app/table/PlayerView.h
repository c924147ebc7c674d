#pragma once
// One player's panel in the row above the table: the panel picture of the
// player's colour with the name, the picture, the score and the two piece
// counts written over it, the bar that marks whose turn it is (and, online,
// how much of the turn is left), and the chat balloon.

#include <functional>
#include <memory>
#include <string>

#include "app/display/Node.h"
#include "app/display/Texture.h"
#include "app/platform/ScopedTimer.h"
#include "core/model/PlayerVO.h"

namespace tessaland {

class App;
class Image;
class Label;
class Text;

class PlayerView : public Container {
 public:
  static constexpr int TURN_LINE_WIDTH = 477;
  static constexpr int CHAT_BALOON_MAX_CHARS = 50;
  static constexpr int WIDTH = 512;
  static constexpr int TICK_MS = 100;
  // The own panel warns when this much of the turn is left.
  static constexpr int NO_TIME_WARNING_MS = 6000;
  static constexpr int CHAT_BALOON_SHOW_MS = 3000;
  static constexpr double AVATAR_WIDTH = 170;
  static constexpr double AVATAR_HEIGHT = 183;
  static constexpr const char* PANEL_PICTURE_PREFIX = "player_panel_";
  static constexpr const char* TURN_PICTURE = "avatar_turn";
  static constexpr const char* CHAT_PICTURE = "chat_baloon";
  static constexpr const char* CHAT_ELLIPSIS = "..";

  // Fetches a picture from its address and answers with it, or with null
  // when it cannot. The answer may come later, after the panel is gone.
  using PictureLoader =
      std::function<void(const std::string& url, std::function<void(std::shared_ptr<Texture>)> done)>;
  // Every panel loads its player's picture with the app's PictureLoader
  // service; without one, panels show no picture.

  // Named "PlayerView:<player id>". An unknown colour shows the blue panel.
  PlayerView(App& app, PlayerVO model, bool isSelf);
  ~PlayerView() override;

  std::string typeName() const override { return "PlayerView"; }

  PlayerVO model;
  bool isSelf;
  // Seconds of the running countdown.
  int timeToThink = 0;

  // Starts the online countdown of the turn: the bar shrinks every 100 ms and
  // is hidden when the time is up; the own panel plays "noTime" 6 s before.
  void setTurn(int seconds);
  // The bar at full width, without a countdown.
  void setSinglePlayerTurn();
  // Hides the bar and stops the countdown.
  void clearTurn();
  // Stops the countdown; the bar keeps its width.
  void pause();

  void points(int value);
  void numFarmers(int value);
  void numTractors(int value);

  // Shows text (cut to 50 characters and "..") in the balloon, which hides
  // 3000 ms after the latest line.
  void showChatBaloon(const std::string& text);

  bool turnVisible() const;
  double turnWidth() const;
  std::string pointsText() const;
  std::string farmersText() const;
  std::string tractorsText() const;
  bool chatVisible() const;
  std::string chatText() const;
  // The player's picture, once loaded; null before (and without one).
  const Image* avatarImage() const;

  // text as the balloon shows it.
  static std::string chatLine(const std::string& text);

 private:
  void tick();
  void loadAvatar();

  App& app_;
  std::shared_ptr<Label> name_;
  std::shared_ptr<Container> pictureHolder_;
  std::shared_ptr<Label> points_;
  std::shared_ptr<Label> farmers_;
  std::shared_ptr<Label> tractors_;
  std::shared_ptr<Image> turnBar_;
  std::shared_ptr<Container> chatBaloon_;
  std::shared_ptr<Image> chatPicture_;
  std::shared_ptr<Text> chatText_;
  ScopedTimer countdown_;
  int ticks_ = 0;
  ScopedTimer chatHide_;
};

}  // namespace tessaland
