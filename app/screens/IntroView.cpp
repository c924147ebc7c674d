/*
 * Runs the intro screen: it puts up the art, wires the buttons and decides from the stored
 * settings whether the player first sees the languages or the ways to play. A stored code and a
 * pressed language button both go through languageStep, and labelControls must follow it, because
 * it reads its words from the texts that step has loaded. The art belongs to the node tree; art_
 * only points at it and has to be set before the other methods run. Two static flags carry what
 * was already done from one visit to the next.
 */
#include "app/screens/IntroView.h"

#include "app/platform/AdvertisingIdService.h"
#include "app/platform/App.h"
#include "app/platform/SettingsStore.h"
#include "app/screens/IntroClass.h"
#include "app/screens/MenuTexts.h"
#include "app/screens/RulesView.h"
#include "app/screens/SoloView.h"
#include "app/shell/Config.h"
#include "app/shell/Game.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/SoundUtils.h"
#include "app/shell/Tessaland.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "core/text/Texts.h"

namespace tessaland {

bool IntroView::introMusicPlayed = false;
bool IntroView::gameInited = false;

namespace {

// The language buttons read the same in every language.
constexpr const char* ENGLISH = "ENGLISH";
constexpr const char* GERMAN = "GERMAN";
constexpr const char* FRENCH = "FRENCH";
constexpr const char* BULGARIAN = "BULGARIAN";
constexpr const char* VERSION_PREFIX = "v ";
// The link buttons carry marks, not words.
constexpr const char* WEB_MARK = "www";
constexpr const char* FACEBOOK_MARK = "f";
constexpr const char* TWITTER_MARK = "t";

// A press of a button whose opacity is below 1 does nothing.
bool dimmed(const Button& b) { return b.alpha < 1; }

}  // namespace

void IntroView::onAddedToStage() {
  BaseView::onAddedToStage();
  // The flag goes along with the request. With no current shell nothing is asked and the flag
  // stays as it was, so the next visit tries again.
  if (!gameInited) {
    if (Tessaland* shell = Tessaland::current()) requestTrackingAuthorisation(shell->advertisingIds(), gameInited);
  }
  art_ = &addAssetView(std::make_shared<IntroClass>(textures()));

  const std::string stored = settings().getString(SettingsStore::SELECTED_LANG);
  // Read before languageStep runs, because that stores a code and the setting would then exist on
  // a first start too. The timer below works on its own copy of this answer.
  const bool known = settings().has(SettingsStore::SELECTED_LANG);
  art_->close_btn().visible = known;

  art_->mainSet().visible = false;
  art_->languageSet().visible = false;
  setTimeout(BUTTONS_DELAY_MS, [this, known] {
    if (known) {
      showMainSet();
    } else {
      showLanguageSet();
    }
  });

  attachControls();
  art_->share_btn().visible = false;

  // The stored code takes the same path as a pressed button, so the texts are loaded before the
  // labels are filled in on the next line.
  if (known) languageStep(stored);
  labelControls();

  // A visit that asks for an advert starts no music and leaves introMusicPlayed alone, so a later
  // visit without the request can still play it.
  if (data.is_object() && data.value(ScreenParams::SHOW_ADS, false)) {
    if (_model.adController) _model.adController->showAD([] {});
  } else if (!introMusicPlayed) {
    playBGMusic(SoundUtils::MUSIC_INTRO, false, INTRO_MUSIC_VOLUME);
    introMusicPlayed = true;
  }
}

void IntroView::attachControls() {
  IntroClass& a = *art_;
  // Each of these acts once: it stops listening to itself, then opens its screen.
  const auto opens = [](Button& button, auto open) {
    button.onPress = [&button, open] {
      if (dimmed(button)) return;
      button.onPress = nullptr;
      open();
    };
  };
  a.online_btn().onPress = [this] {
    if (dimmed(art_->online_btn())) return;
    const Tessaland* shell = Tessaland::current();
    // With no shell, or no screen registered under that name, the button keeps its handler, so the
    // next press shows the alert again.
    if (!shell || !shell->screens().find(ScreenRegistry::LOGIN)) {
      Game::showAlert(ONLINE_MISSING_TITLE, Texts::inst().get(ONLINE_MISSING_TEXT));
      return;
    }
    art_->online_btn().onPress = nullptr;
    changeViewTo(ScreenRegistry::LOGIN);
  };
  opens(a.solo_btn(), [this] { changeView<SoloView>(); });
  // Both ways to play open the same view; only this parameter tells it that the device is passed
  // between players.
  opens(a.pass_btn(), [this] { changeView<SoloView>({{ScreenParams::IS_PASS_TO_PLAYER, true}}); });
  opens(a.how_to_play(), [this] { changeView<RulesView>(); });
  a.back_btn().onPress = [this] { showLanguageSet(); };
  a.close_btn().onPress = [this] { onQuit(); };

  a.english_btn().onPress = [this] { chooseLanguage("EN"); };
  a.german_btn().onPress = [this] { chooseLanguage("DE"); };
  a.french_btn().onPress = [this] { chooseLanguage("FR"); };
  a.bulgarian_btn().onPress = [this] { chooseLanguage("BG"); };

  const Config& config = Config::current();
  const auto link = [this](Button& button, const std::string& url) {
    // A link without an address is not offered.
    button.visible = !url.empty();
    // The address is copied into the handler, which therefore does not depend on the config object
    // later.
    button.onPress = [this, url] { app().openUrl(url); };
  };
  link(a.web_btn(), config.homePageUrl);
  link(a.fb_btn(), config.facebookPageUrl);
  link(a.tw_btn(), config.twitterPageUrl);
}

void IntroView::chooseLanguage(const std::string& code) {
  languageStep(code);
  labelControls();
}

void IntroView::languageStep(const std::string& code) {
  Texts& texts = Texts::inst();
  // A code without a table (a damaged store) leaves the texts in English.
  if (!texts.chooseLanguage(code)) {
    texts.reset();
    texts.lang = "EN";
  }
  // Reached after the fallback to English as well, so an unknown code still leads to the play
  // buttons.
  showMainSet();
  settings().setString(SettingsStore::SELECTED_LANG, code);
  if (!settings().getBool(SettingsStore::RULES_ASKED)) {
    // Set before the timer starts, so that a second language chosen within the 800 ms does not
    // queue a second offer.
    settings().setBool(SettingsStore::RULES_ASKED, true);
    setTimeout(RULES_OFFER_DELAY_MS, [this] {
      // The answer may come after this view is gone. The weak pointer is checked first, and `this`
      // is used only while the view still exists.
      std::weak_ptr<Node> self = weak_from_this();
      Game::showYesNoAlert(Texts::inst().get(MenuTexts::RULES), Texts::inst().get(MenuTexts::RULES_OFFER),
                           [this, self](bool yes) {
                             if (yes && !self.expired()) changeView<RulesView>();
                           });
    });
  }
  // One flush covers both the language and the rules flag written above.
  settings().flush();
}

// Swaps the two sets; at most one may be visible, since they share the middle of the stage.
void IntroView::showLanguageSet() {
  art_->mainSet().visible = false;
  art_->languageSet().visible = true;
}

void IntroView::showMainSet() {
  art_->languageSet().visible = false;
  art_->mainSet().visible = true;
}

// Run again after each choice of language. The ribbons and link marks are fixed strings, while the
// others are looked up by their English wording.
void IntroView::labelControls() {
  const Texts& texts = Texts::inst();
  IntroClass& a = *art_;
  setButtonLabel(a.english_btn(), ENGLISH);
  setButtonLabel(a.german_btn(), GERMAN);
  setButtonLabel(a.french_btn(), FRENCH);
  setButtonLabel(a.bulgarian_btn(), BULGARIAN);
  setButtonLabel(a.online_btn(), texts.get(MenuTexts::PLAY_ONLINE));
  setButtonLabel(a.solo_btn(), texts.get(MenuTexts::PLAY_SOLO));
  setButtonLabel(a.pass_btn(), texts.get(MenuTexts::PASS_TO_PLAYER));
  setButtonLabel(a.how_to_play(), texts.get(MenuTexts::RULES));
  setButtonLabel(a.web_btn(), WEB_MARK);
  setButtonLabel(a.fb_btn(), FACEBOOK_MARK);
  setButtonLabel(a.tw_btn(), TWITTER_MARK);
  a.version_txt().setText(VERSION_PREFIX + Config::current().versionLabel);
}

}  // namespace tessaland
