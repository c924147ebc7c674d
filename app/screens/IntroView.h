#pragma once
// The intro screen: the language choice on a first start, then the three
// ways to play, the rules, the links and the version. Choosing a language
// loads its texts and remembers it; the first choice also offers the rules.

#include <optional>
#include <string>

#include "app/shell/BaseView.h"

namespace tessaland {

class IntroClass;

class IntroView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::IntroView";
  static constexpr std::int64_t BUTTONS_DELAY_MS = 700;
  static constexpr std::int64_t RULES_OFFER_DELAY_MS = 800;
  static constexpr double INTRO_MUSIC_VOLUME = 0.6;

  // Set once the intro music has started in this run, and once the tracking
  // authorisation has been asked for.
  static bool introMusicPlayed;
  static bool gameInited;

  // PLAY ONLINE opens the screen registered as ScreenRegistry::LOGIN.
  // Without one the button says, in the current language under the game's
  // name, that online play is missing.
  static constexpr const char* ONLINE_MISSING_TITLE = "Tessaland";
  static constexpr const char* ONLINE_MISSING_TEXT = "Online play is not in this build yet.";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;

  // Loads the language's texts, shows the main set, stores the code and, on
  // the first choice ever, offers the rules.
  void languageStep(const std::string& code);

  IntroClass& art() const { return *art_; }

 private:
  void showLanguageSet();
  void showMainSet();
  void labelControls();
  void chooseLanguage(const std::string& code);
  void attachControls();

  IntroClass* art_ = nullptr;
};

}  // namespace tessaland
