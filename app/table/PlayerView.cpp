/*
 * Builds one player's panel as a stack of child nodes and then only changes their text, width and
 * visibility. Two independent timers drive it: countdown_ shrinks the turn bar through tick(), and
 * chatHide_ takes the chat balloon away. The player's picture arrives through a callback that may
 * run much later, so an empty holder keeps its place among the children until then.
 */
#include "app/table/PlayerView.h"

#include <algorithm>

#include "app/display/Image.h"
#include "app/display/Text.h"
#include "app/display/Utf8.h"
#include "app/platform/App.h"
#include "app/shell/SoundUtils.h"
#include "app/table/PlayerColors.h"
#include "app/widgets/Label.h"

namespace tessaland {

namespace {

// Where the panel picture leaves room for what the code writes on it.
constexpr RectF NAME_AREA{24, 10, 464, 46};
constexpr RectF PICTURE_AREA{22, 66, 170, 183};
constexpr RectF POINTS_AREA{262, 70, 226, 58};
constexpr RectF FARMERS_AREA{262, 146, 90, 56};
constexpr RectF TRACTORS_AREA{412, 146, 80, 56};
constexpr PointF TURN_BAR_AT{14, 272};
constexpr PointF CHAT_BALOON_AT{380, 200};
// Measured from the balloon's corner, not the panel's, because the text is a child of the balloon.
constexpr RectF CHAT_TEXT_AREA{60, 205, 390, 208};
constexpr const char* FALLBACK_COLOUR = "blue";

constexpr Color INK = Color::rgb(0x4A3420);
constexpr Color NAME_INK = Color::rgb(0xFFFFFF);
constexpr double NAME_SIZE = 36;
constexpr double POINTS_SIZE = 46;
constexpr double COUNT_SIZE = 40;
constexpr double CHAT_SIZE = 46;

// The label shrinks its text to the area, so a long name or a large score stays inside the space
// the picture leaves for it.
std::shared_ptr<Label> areaLabel(std::string text, TextStyle style, const RectF& area, std::string nodeName) {
  auto label = std::make_shared<Label>(std::move(text), style, area.width, area.height, std::move(nodeName));
  label->setShrinkToFit(true);
  label->setPosition(area.x, area.y);
  return label;
}

}  // namespace

// The base class is initialised first, so the node name reads playerID before the record is moved
// into model.
PlayerView::PlayerView(App& app, PlayerVO playerModel, bool self)
    : Container("PlayerView:" + std::to_string(playerModel.playerID)),
      model(std::move(playerModel)),
      isSelf(self),
      app_(app) {
  // The panels only show; touches on them belong to the board beneath.
  touchable = false;
  TextureCache& textures = app_.textures();
  // Only the picture falls back to blue; model.color keeps the name it came with.
  const std::string colour = PlayerColors::isKnown(model.color) ? model.color : FALLBACK_COLOUR;
  addChild(std::make_shared<Image>(textures.get(PANEL_PICTURE_PREFIX + colour), "panel"));

  name_ = areaLabel(model.username, {NAME_SIZE, true, NAME_INK, HAlign::Center}, NAME_AREA, "playerName");
  addChild(name_);

  pictureHolder_ = std::make_shared<Container>("pictureHolder");
  pictureHolder_->setPosition(PICTURE_AREA.x, PICTURE_AREA.y);
  addChild(pictureHolder_);

  points_ = areaLabel("0", {POINTS_SIZE, true, INK, HAlign::Left}, POINTS_AREA, "points");
  farmers_ = areaLabel("0", {COUNT_SIZE, true, INK, HAlign::Left}, FARMERS_AREA, "numFarmers");
  tractors_ = areaLabel("0", {COUNT_SIZE, true, INK, HAlign::Left}, TRACTORS_AREA, "numTractors");
  addChild(points_);
  addChild(farmers_);
  addChild(tractors_);

  turnBar_ = std::make_shared<Image>(textures.get(TURN_PICTURE), "turnBar");
  turnBar_->setPosition(TURN_BAR_AT.x, TURN_BAR_AT.y);
  turnBar_->width = TURN_LINE_WIDTH;
  turnBar_->visible = false;
  addChild(turnBar_);

  chatBaloon_ = std::make_shared<Container>("chatBaloon");
  chatBaloon_->setPosition(CHAT_BALOON_AT.x, CHAT_BALOON_AT.y);
  chatBaloon_->visible = false;
  chatPicture_ = std::make_shared<Image>(textures.get(CHAT_PICTURE), "chatBaloonPicture");
  chatBaloon_->addChild(chatPicture_);
  chatText_ = std::make_shared<Text>("", TextStyle{CHAT_SIZE, false, Color{0, 0, 0, 255}, HAlign::Left}, "chatText");
  chatText_->setWrapWidth(CHAT_TEXT_AREA.width);
  chatText_->setPosition(CHAT_TEXT_AREA.x, CHAT_TEXT_AREA.y);
  chatBaloon_->addChild(chatText_);
  addChild(chatBaloon_);

  loadAvatar();
}

PlayerView::~PlayerView() = default;

// Does nothing without an address or a loader service; the holder then stays empty and
// avatarImage() answers null.
void PlayerView::loadAvatar() {
  const PictureLoader* load = app_.service<PictureLoader>();
  if (model.avatar.empty() || !load || !*load) return;
  // The answer may come after the panel is gone; the holder is watched, not owned.
  std::weak_ptr<Container> holder = pictureHolder_;
  (*load)(model.avatar, [holder](std::shared_ptr<Texture> texture) {
    // Locking fails once the panel and its holder are gone, and a null texture means the fetch
    // failed. Either way nothing is touched.
    const auto target = holder.lock();
    if (!target || !texture) return;
    auto picture = std::make_shared<Image>(std::move(texture), "avatar");
    picture->width = AVATAR_WIDTH;
    picture->height = AVATAR_HEIGHT;
    // Clearing first keeps the holder at one child, which avatarImage() relies on when it looks at
    // child 0.
    target->removeChildren();
    target->addChild(std::move(picture));
  });
}

// Stops a countdown still running before starting the new one. The bar stays hidden until the
// first tick, 100 ms later, sets its width and shows it.
void PlayerView::setTurn(int seconds) {
  timeToThink = seconds;
  clearTurn();
  // No time at all: nothing to count down.
  if (seconds <= 0) return;
  ticks_ = 0;
  countdown_ = ScopedTimer::every(app_.scheduler(), TICK_MS, [this] { tick(); });
}

// Time left is worked out from the number of ticks, not from a clock. For a turn of 30 s, total is
// 30000; at tick 150, left is 15000 and the bar is 238 wide, half of 477 rounded down. Tick 300
// cancels the countdown and hides the bar.
void PlayerView::tick() {
  const int total = timeToThink * 1000;
  ++ticks_;
  const int left = total - ticks_ * TICK_MS;
  if (ticks_ >= timeToThink * 1000 / TICK_MS) countdown_.cancel();
  if (left <= 0 || total - left >= total) {
    turnBar_->visible = false;
  } else {
    turnBar_->visible = true;
    turnBar_->width = static_cast<int>(static_cast<double>(left) / total * 100 * TURN_LINE_WIDTH / 100);
  }
  // left falls in steps of 100, so it equals 6000 at exactly one tick and the sound plays once. A
  // turn of 6 s or less gives no warning, since its first tick is already below that mark. A
  // change of TICK_MS must still divide the distance to the mark evenly.
  if (left == NO_TIME_WARNING_MS && isSelf) SoundUtils::instance().playEffect(SoundUtils::NO_TIME);
}

// The width is set again because an earlier countdown may have left the bar shortened.
void PlayerView::setSinglePlayerTurn() {
  countdown_.cancel();
  turnBar_->width = TURN_LINE_WIDTH;
  turnBar_->visible = true;
}

void PlayerView::clearTurn() {
  countdown_.cancel();
  turnBar_->visible = false;
}

// The tick count is not carried on: the next setTurn starts again from the full time.
void PlayerView::pause() { countdown_.cancel(); }

void PlayerView::points(int value) { points_->setText(std::to_string(value)); }
void PlayerView::numFarmers(int value) { farmers_->setText(std::to_string(value)); }
void PlayerView::numTractors(int value) { tractors_->setText(std::to_string(value)); }

// A line of 50 characters is shown whole; one of 51 becomes its first 50 and "..".
std::string PlayerView::chatLine(const std::string& text) {
  if (utf8Length(text) <= static_cast<std::size_t>(CHAT_BALOON_MAX_CHARS)) return text;
  return std::string(utf8Prefix(text, CHAT_BALOON_MAX_CHARS)) + CHAT_ELLIPSIS;
}

// The pending hide is cancelled first, otherwise the timer of an earlier line would take this one
// away too soon.
void PlayerView::showChatBaloon(const std::string& text) {
  chatHide_.cancel();
  chatText_->setText(chatLine(text));
  // The balloon stretches down when the line wraps past its text area.
  const double overflow = std::max(0.0, chatText_->height() - CHAT_TEXT_AREA.height);
  // Starts from the texture's own height, not the picture's present one, so stretches do not add
  // up. Text 260 high in the 208 area makes the picture 52 taller, and a short line after it
  // brings the normal height back.
  chatPicture_->height = chatPicture_->texture()->height() + overflow;
  chatBaloon_->visible = true;
  chatHide_ = ScopedTimer::once(app_.scheduler(), CHAT_BALOON_SHOW_MS, [this] { chatBaloon_->visible = false; });
}

bool PlayerView::turnVisible() const { return turnBar_->visible; }
double PlayerView::turnWidth() const { return turnBar_->width; }
std::string PlayerView::pointsText() const { return points_->text(); }
std::string PlayerView::farmersText() const { return farmers_->text(); }
std::string PlayerView::tractorsText() const { return tractors_->text(); }
bool PlayerView::chatVisible() const { return chatBaloon_->visible; }
std::string PlayerView::chatText() const { return chatText_->text(); }

const Image* PlayerView::avatarImage() const {
  if (pictureHolder_->numChildren() == 0) return nullptr;
  return dynamic_cast<const Image*>(&pictureHolder_->childAt(0));
}

}  // namespace tessaland
