// The intro screen: the first start with its language choice and rules
// offer, a start with a stored language, the ways on, adverts and music.

#include <gtest/gtest.h>

#include "app/screens/IntroClass.h"
#include "app/screens/RulesView.h"
#include "app/shell/Alerts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland {
namespace {

using test::ScreensRig;
using test::ScreensTest;

// Drives the intro screen through a ScreensRig, which opens it as the first view, moves the clock
// by given milliseconds and taps nodes by name. What the rig's store holds beforehand decides the
// path: an empty store leads to the language choice and then the rules offer, a stored language
// straight to the main buttons. introFirst prepares both cases, and the tests then look at visible
// nodes, label texts, the stored settings and the calls recorded by the fake audio, advert and
// advertising id services.
class IntroViewTest : public ScreensTest {
 protected:
  static ScreensRig::Options introFirst(nlohmann::json store = nlohmann::json::object()) {
    ScreensRig::Options o;
    o.firstView = viewClass<IntroView>();
    o.store = std::move(store);
    return o;
  }
  static int musicStarts(const testing::FakeAudioBackend& audio, const std::string& name) {
    int n = 0;
    // The comparison adds 1 for each recorded call that starts this piece of music and 0 for the
    // others, so restarts are counted too.
    for (const auto& c : audio.calls) n += c.what == "music" && c.name == name;
    return n;
  }
};

// The two button sets stand for the intro's two states: the tests expect one set visible and the
// other hidden, never a mix.
const char* const LANGUAGE_BUTTONS[] = {"english_btn", "german_btn", "french_btn", "bulgarian_btn"};
const char* const MAIN_BUTTONS[] = {"online_btn", "solo_btn", "pass_btn", "how_to_play", "back_btn"};

TEST_F(IntroViewTest, FirstStartShowsOnlyTheLanguagesAfter700MsInEnglish) {
  ScreensRig rig(dir.path, introFirst());
  // 690 and then 20 more make 710, so the two checks lie on either side of the 700 ms mark.
  rig.advance(690);
  for (const char* n : LANGUAGE_BUTTONS) EXPECT_EQ(rig.visible(n), nullptr) << n;
  for (const char* n : MAIN_BUTTONS) EXPECT_EQ(rig.visible(n), nullptr) << n;
  rig.advance(20);
  for (const char* n : LANGUAGE_BUTTONS) EXPECT_NE(rig.visible(n), nullptr) << n;
  for (const char* n : MAIN_BUTTONS) EXPECT_EQ(rig.visible(n), nullptr) << n;
  EXPECT_EQ(rig.visible("close_btn"), nullptr);
  EXPECT_EQ(rig.visible("share_btn"), nullptr);

  const IntroClass& art = rig.viewAs<IntroView>()->art();
  EXPECT_EQ(art.english_btn().label(), "ENGLISH");
  EXPECT_EQ(art.bulgarian_btn().label(), "BULGARIAN");
  EXPECT_EQ(art.online_btn().label(), "PLAY ONLINE");
  EXPECT_EQ(art.solo_btn().label(), "PLAY SOLO");
  EXPECT_EQ(art.pass_btn().label(), "PASS TO PLAYER");
  EXPECT_EQ(art.version_txt().text(), "v " + Config::current().versionLabel);
  EXPECT_EQ(Texts::inst().lang, "EN");
  // English is the language shown before a choice, but showing it must not store it, or the next
  // start would skip the language choice.
  EXPECT_FALSE(rig.store().has(SettingsStore::SELECTED_LANG));
}

TEST_F(IntroViewTest, ChoosingALanguageLoadsItStoresItAndOffersTheRulesOnce) {
  ScreensRig rig(dir.path, introFirst());
  rig.advance(700);
  ASSERT_TRUE(rig.tap("german_btn"));
  EXPECT_EQ(Texts::inst().lang, "DE");
  for (const char* n : MAIN_BUTTONS) EXPECT_NE(rig.visible(n), nullptr) << n;
  for (const char* n : LANGUAGE_BUTTONS) EXPECT_EQ(rig.visible(n), nullptr) << n;
  const IntroClass& art = rig.viewAs<IntroView>()->art();
  EXPECT_EQ(art.solo_btn().label(), "SOLO SPIELEN");
  // Read from the disk right after the tap, with no time advanced, so both the choice and the fact
  // that the rules were offered must be written at once. The offer itself has not appeared yet.
  const nlohmann::json disk = test::storeOnDisk(dir.path);
  EXPECT_EQ(disk.value("selectedLang", ""), "DE");
  EXPECT_EQ(disk.value("rulesAsked", false), true);

  // The offer comes 800 ms after the choice: 780 is still too early, and 40 more make 820.
  rig.advance(780);
  EXPECT_EQ(rig.visible("YesNoAlert"), nullptr);
  rig.advance(40);
  ASSERT_NE(rig.visible("YesNoAlert"), nullptr);
  EXPECT_EQ(Game::yesNoAlert()->title().text(), "REGELN");
  EXPECT_EQ(Game::yesNoAlert()->text().text(), "Du bist neu hier? Möchtest du dir die Regeln ansehen?");
  ASSERT_TRUE(rig.tap("no_btn"));
  // Declining leaves the player on the intro; the main buttons are needed for the next step back
  // to the languages.
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);

  // Back to the languages; another choice replaces every text and asks nothing.
  ASSERT_TRUE(rig.tap("back_btn"));
  for (const char* n : LANGUAGE_BUTTONS) EXPECT_NE(rig.visible(n), nullptr) << n;
  ASSERT_TRUE(rig.tap("french_btn"));
  EXPECT_EQ(art.solo_btn().label(), "JOUER EN SOLO");
  // Well past the 800 ms after which a first choice brings the offer, so a late alert would be
  // caught too.
  rig.advance(2000);
  EXPECT_EQ(rig.visible("YesNoAlert"), nullptr);
  EXPECT_EQ(test::storeOnDisk(dir.path).value("selectedLang", ""), "FR");
}

TEST_F(IntroViewTest, YesOnTheRulesOfferOpensTheRules) {
  ScreensRig rig(dir.path, introFirst());
  rig.advance(700);
  ASSERT_TRUE(rig.tap("bulgarian_btn"));
  rig.advance(800);
  ASSERT_TRUE(rig.tap("yes_btn"));
  EXPECT_NE(rig.viewAs<RulesView>(), nullptr);
  EXPECT_EQ(rig.visible("YesNoAlert"), nullptr);
}

TEST_F(IntroViewTest, AStoredLanguageShowsTheMainSetAtOnce) {
  // The checks follow with no time advanced, so the main set has to be there as soon as the rig is
  // built.
  ScreensRig rig(dir.path, introFirst({{"selectedLang", "BG"}, {"rulesAsked", true}}));
  EXPECT_EQ(Texts::inst().lang, "BG");
  for (const char* n : MAIN_BUTTONS) EXPECT_NE(rig.visible(n), nullptr) << n;
  EXPECT_NE(rig.visible("close_btn"), nullptr);
  EXPECT_EQ(rig.viewAs<IntroView>()->art().online_btn().label(), "ИГРАЙ ОНЛАЙН");
  // Longer than both the 700 ms before the languages and the 800 ms before the rules offer, so
  // neither may turn up late.
  rig.advance(2000);
  EXPECT_EQ(rig.visible("YesNoAlert"), nullptr);
  for (const char* n : LANGUAGE_BUTTONS) EXPECT_EQ(rig.visible(n), nullptr) << n;
}

TEST_F(IntroViewTest, TheCloseButtonEndsTheApp) {
  ScreensRig rig(dir.path, introFirst({{"selectedLang", "EN"}, {"rulesAsked", true}}));
  ASSERT_TRUE(rig.tap("close_btn"));
  EXPECT_TRUE(rig.app().quitting());
}

TEST_F(IntroViewTest, ButtonsOpenTheirScreens) {
  struct Case {
    const char* button;
    const char* screen;
    bool passToPlayer;
  };
  // solo_btn and pass_btn open the same view class, so the screen name cannot tell them apart;
  // passToPlayer does.
  for (const Case c : {Case{"solo_btn", "SoloView", false}, Case{"pass_btn", "SoloView", true},
                       Case{"how_to_play", "RulesView", false}}) {
    SCOPED_TRACE(c.button);
    // Each case gets its own folder and a reset run state, so that nothing stored or remembered by
    // the previous case affects the next.
    test::ScratchDir fresh;
    test::resetRunState();
    ScreensRig rig(fresh.path, introFirst({{"selectedLang", "EN"}, {"rulesAsked", true}}));
    ASSERT_TRUE(rig.tap(c.button));
    ASSERT_EQ(rig.view()->typeName(), c.screen);
    EXPECT_EQ(ModelLocator::getInstance().currentViewClassName, c.screen);
    // The pointer is null on the rules screen, where there is no pass-to-player setting to
    // compare.
    if (auto* solo = rig.viewAs<SoloView>()) {
      EXPECT_EQ(solo->passToPlayer(), c.passToPlayer);
    }
  }
}

TEST_F(IntroViewTest, DimmedButtonsIgnoreAPress) {
  ScreensRig rig(dir.path, introFirst({{"selectedLang", "EN"}, {"rulesAsked", true}}));
  Button& solo = rig.viewAs<IntroView>()->art().solo_btn();
  // Just below 1 is enough to count as dimmed. The tap still reports true, as the button was found
  // and pressed, so the proof is that the view has not changed.
  solo.alpha = 0.99;
  ASSERT_TRUE(rig.tap("solo_btn"));
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
  // The same tap at full alpha opens the solo screen, which shows that the alpha alone held it
  // back.
  solo.alpha = 1;
  ASSERT_TRUE(rig.tap("solo_btn"));
  EXPECT_NE(rig.viewAs<SoloView>(), nullptr);
}

TEST_F(IntroViewTest, OnlinePlayThatIsNotBuiltSaysSoAndStays) {
  ScreensRig rig(dir.path, introFirst({{"selectedLang", "EN"}, {"rulesAsked", true}}));
  ASSERT_TRUE(rig.tap("online_btn"));
  ASSERT_NE(rig.visible("Alert"), nullptr);
  EXPECT_EQ(Game::alert()->text().text(), IntroView::ONLINE_MISSING_TEXT);
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
}

TEST_F(IntroViewTest, ShowAdsShowsAnAdvertInsteadOfTheMusic) {
  ScreensRig::Options o = introFirst({{"selectedLang", "EN"}, {"rulesAsked", true}});
  ScreensRig rig(dir.path, o);
  // Without showAds the first visit starts the music once and shows no advert.
  EXPECT_EQ(rig.adverts->shows, 0);
  EXPECT_EQ(musicStarts(*rig.audio, SoundUtils::MUSIC_INTRO), 1);
  EXPECT_DOUBLE_EQ(MusicChannel::musicChannelVolume, 0.6);

  // A second visit in the same run plays no music; one with showAds shows an advert.
  rig.game().setView(viewClass<IntroView>());
  EXPECT_EQ(musicStarts(*rig.audio, SoundUtils::MUSIC_INTRO), 1);
  // Cleared so that the music would be due again. The count staying at 1 then shows that the
  // advert took its place, not that the flag held it back.
  IntroView::introMusicPlayed = false;
  rig.game().setView(viewClass<IntroView>(), {{"showAds", true}});
  EXPECT_EQ(rig.adverts->shows, 1);
  EXPECT_EQ(musicStarts(*rig.audio, SoundUtils::MUSIC_INTRO), 1);
}

TEST_F(IntroViewTest, TrackingAuthorisationIsAskedOncePerRun) {
  ScreensRig rig(dir.path, introFirst({{"selectedLang", "EN"}, {"rulesAsked", true}}));
  EXPECT_EQ(rig.advertisingIds->authorisationRequests, 1);
  EXPECT_EQ(rig.advertisingIds->idRequests, 1);
  // A second intro in the same run must leave the count at 1.
  rig.game().setView(viewClass<IntroView>());
  EXPECT_EQ(rig.advertisingIds->authorisationRequests, 1);
}

TEST_F(IntroViewTest, LinksWithoutAnAddressAreNotOffered) {
  Config config;
  config.facebookPageUrl = "https://example.org/farm";
  // Installed before the rig, because the rig opens the intro while it is being built and the
  // buttons offered follow the configuration. Only the address for fb_btn is set here; web_btn
  // shows without one being set in this test, tw_btn does not.
  Config::install(config);
  ScreensRig rig(dir.path, introFirst({{"selectedLang", "EN"}, {"rulesAsked", true}}));
  EXPECT_NE(rig.visible("web_btn"), nullptr);
  EXPECT_NE(rig.visible("fb_btn"), nullptr);
  EXPECT_EQ(rig.visible("tw_btn"), nullptr);
}

}  // namespace
}  // namespace tessaland
