/*
 * Builds a dark veil, a coloured band and a line of text, then waits for a timer or the end of a
 * touch. Both paths end in dismiss, which stops the timer, hides the banner and runs the callback.
 * The banner only hides itself there and stays a child of its parent.
 */
#include "app/table/HandoverBanner.h"

#include <utility>

#include "app/display/Rect.h"
#include "app/platform/App.h"
#include "app/table/PlayerColors.h"
#include "app/widgets/Label.h"
#include "core/text/Texts.h"

namespace tessaland {

HandoverBanner::HandoverBanner(App& app, int W, int H, const std::string& colour, const std::string& name,
                               std::function<void()> onGone)
    : Container(NAME), app_(app), onGone_(std::move(onGone)) {
  auto veil = std::make_shared<Rect>(W, H, Color{0, 0, 0, 255}, "veil");
  veil->alpha = VEIL_ALPHA;
  addChild(veil);
  const double bandHeight = H * BAND_SHARE;
  const Color face = PlayerColors::rgb(colour);
  auto band = std::make_shared<Rect>(W, bandHeight, face, "band");
  band->outlineWidth = 4;
  band->outline = Color{255, 255, 255, 255};
  // Centred vertically: with H = 1000 the band is 220 high and starts at 390.
  band->setPosition(0, (H - bandHeight) / 2);
  addChild(band);
  TextStyle style;
  style.size = H * TEXT_SHARE;
  style.bold = true;
  // White on the darker colours, dark ink on yellow.
  const double light = 0.299 * face.r + 0.587 * face.g + 0.114 * face.b;
  // Pure yellow weighs about 226 and gets dark ink, pure red about 76 and gets white.
  style.color = light > LIGHT_FACE ? Color::rgb(0x4A2E14) : Color{255, 255, 255, 255};
  style.align = HAlign::Center;
  label_ = std::make_shared<Label>(turnText(name), style, W * 0.9, bandHeight, TEXT_NAME);
  label_->setShrinkToFit(true);
  label_->setVAlign(VAlign::Middle);
  label_->setPosition(W * 0.05, (H - bandHeight) / 2);
  label_->touchable = false;
  addChild(label_);
  // A tap anywhere lets the person play at once.
  onTouchBegan = [](TouchEvent& e) { e.stopPropagation(); };
  onTouchEnded = [this](TouchEvent& e) {
    e.stopPropagation();
    // The weak pointer lets a banner destroyed before the deferred call be skipped.
    app_.defer([self = std::weak_ptr<Node>(weak_from_this())] {
      if (auto banner = self.lock()) static_cast<HandoverBanner&>(*banner).dismiss();
    });
  };
  // The callback holds a bare this, so the destructor must cancel a timer still pending.
  timer_ = app.scheduler().setTimeout(static_cast<std::int64_t>(SHOW_MS), [this] {
    timer_.reset();
    dismiss();
  });
}

HandoverBanner::~HandoverBanner() {
  if (timer_) app_.scheduler().cancel(*timer_);
}

std::string HandoverBanner::turnText(const std::string& name) {
  TextUtils::TextMap replacements;
  replacements.put("name", name);
  // Filled here: a language without its own entry shows the key itself.
  return TextUtils::replaceMap(Texts::inst().get(TURN_TEXT), &replacements).value_or(name);
}

void HandoverBanner::dismiss() {
  if (timer_) {
    app_.scheduler().cancel(*timer_);
    timer_.reset();
  }
  visible = false;
  // Emptied before it runs, so a second dismiss calls nothing; no member is touched after the
  // call, which may destroy the banner.
  auto gone = std::move(onGone_);
  onGone_ = nullptr;
  if (gone) gone();
}

}  // namespace tessaland
