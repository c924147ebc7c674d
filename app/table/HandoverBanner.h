#pragma once
// In a pass-to-player game, the moment the device goes to another person: a
// band across the screen in that person's colour says whose turn it is, for
// a moment or until tapped, and covers the turn's tile until then, so that
// nobody plays the next person's tile by mistake.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/display/Node.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class App;
class Label;

class HandoverBanner : public Container {
 public:
  static constexpr const char* NAME = "handover_banner";
  static constexpr const char* TEXT_NAME = "handover_text";
  // "[name]" takes the person's name.
  static constexpr const char* TURN_TEXT = "[name]'s turn";
  static constexpr double SHOW_MS = 1500;
  static constexpr double VEIL_ALPHA = 0.45;
  // The band's height and the text's size, as shares of the screen's height.
  static constexpr double BAND_SHARE = 0.22;
  static constexpr double TEXT_SHARE = 0.1;
  // Bands brighter than this (0..255) carry dark words.
  static constexpr double LIGHT_FACE = 170;

  // Covers a screen of W × H; onGone runs once, when it goes (time or tap).
  HandoverBanner(App& app, int W, int H, const std::string& colour, const std::string& name,
                 std::function<void()> onGone);
  ~HandoverBanner() override;

  std::string typeName() const override { return "HandoverBanner"; }
  // The banner's words: "Ben's turn" in the current language.
  static std::string turnText(const std::string& name);
  const Label& label() const { return *label_; }
  // Takes the banner away now (runs onGone once).
  void dismiss();

 private:
  App& app_;
  std::shared_ptr<Label> label_;
  std::optional<TimerId> timer_;
  std::function<void()> onGone_;
};

}  // namespace tessaland
