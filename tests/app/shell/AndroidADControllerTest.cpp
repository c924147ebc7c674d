/*
 * Drives an AndroidADController against a fake advert service that records what it is told instead
 * of reaching a platform. A test sets the fake's switches, then calls the controller's
 * setUpService or init, cacheAD and showAD, and reads back the service's call list and one log per
 * advert. Closing an advert is played by dismiss, which runs the handler the controller left in
 * that advert's log. Switches must be set before the call they affect: advertsLoaded is copied
 * when an advert is made, while the failure flags are read at the moment of each call.
 */
#include "app/shell/AndroidADController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/platform/UnsupportedAdService.h"

namespace tessaland {
namespace {

// What happened to one advert; outlives the advert, so a replaced one can
// still be inspected.
struct AdvertLog {
  std::string adUnitId;
  std::vector<AdRequest> loads;
  int shows = 0;
  // Kept in the log and not in the advert, so dismiss needs no reference to the advert and cannot
  // prolong its life.
  Interstitial::Handler dismissed;
  bool hasLoadedHandler = false;
  bool hasErrorHandler = false;
};

// One flag for each call that can be made to throw. The failure test fills these by position, so
// {false, false, true, false, false} means create; reordering the fields would silently change
// which call each case breaks.
struct Failures {
  bool setUp = false;
  bool initialise = false;
  bool create = false;
  bool load = false;
  bool show = false;
};

class FakeInterstitial final : public Interstitial {
 public:
  FakeInterstitial(std::shared_ptr<AdvertLog> log, const Failures& fail, bool loaded)
      : log_(std::move(log)), fail_(fail), loaded_(loaded) {}

  void setAdUnitId(const std::string& id) override { log_->adUnitId = id; }
  void onLoaded(Handler h) override { log_->hasLoadedHandler = static_cast<bool>(h); }
  void onError(ErrorHandler h) override { log_->hasErrorHandler = static_cast<bool>(h); }
  void onDismissed(Handler h) override { log_->dismissed = std::move(h); }
  void load(const AdRequest& request) override {
    // Throws before recording, so a failed load leaves no entry in loads.
    if (fail_.load) throw std::runtime_error("load failed");
    log_->loads.push_back(request);
  }
  bool isLoaded() const override { return loaded_; }
  void show() override {
    if (fail_.show) throw std::runtime_error("show failed");
    ++log_->shows;
  }

 private:
  std::shared_ptr<AdvertLog> log_;
  // A reference to the service's own flags, so a flag changed after the advert was made still
  // takes effect. The service must therefore outlive its adverts.
  const Failures& fail_;
  bool loaded_;
};

class FakeAdService final : public NativeAdService {
 public:
  bool supported = true;
  bool admob = true;
  bool interstitials = true;
  bool advertsLoaded = false;
  Failures fail;

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<AdvertLog>> adverts;
  // Weak, so that the fake does not keep an advert alive itself; expired() then tells whether the
  // controller has let go of it.
  std::vector<std::weak_ptr<Interstitial>> made;

  bool isSupported() const override { return supported; }
  bool isNetworkSupported(const std::string& network) const override {
    return admob && network == "admob";
  }
  void setUp(const std::string& network, const std::string& appId) override {
    if (fail.setUp) throw std::runtime_error("set-up failed");
    calls.push_back("setUp " + network + " " + appId);
  }
  // The handler is dropped, so the fake never reports that initialisation finished. Only the fact
  // and order of registration are recorded.
  void onInitialised(Handler) override { calls.push_back("onInitialised"); }
  void onError(ErrorHandler) override { calls.push_back("onError"); }
  void initialise() override {
    if (fail.initialise) throw std::runtime_error("initialise failed");
    calls.push_back("initialise");
  }
  bool interstitialsSupported() const override { return interstitials; }
  std::shared_ptr<Interstitial> createInterstitial() override {
    // Throwing first leaves both lists untouched. Otherwise adverts and made grow together, so
    // index i means the same advert in each.
    if (fail.create) throw std::runtime_error("create failed");
    adverts.push_back(std::make_shared<AdvertLog>());
    auto advert = std::make_shared<FakeInterstitial>(adverts.back(), fail, advertsLoaded);
    made.push_back(advert);
    return advert;
  }

  // The platform reports that the player closed advert i.
  void dismiss(std::size_t i) {
    // A fatal assertion leaves only this function, not the test that called it, and compiles only
    // because the function returns void.
    ASSERT_LT(i, adverts.size());
    // The handler may call cacheAD and so grow adverts while it runs. The log lives on the heap
    // behind a shared pointer, so the running handler is not moved when the vector reallocates.
    if (adverts[i]->dismissed) adverts[i]->dismissed();
  }
};

const AdSettings SETTINGS{"app-id", "unit-id", "device-id"};

// Members are initialised in the order declared, so service must stay above controller, which is
// built from it.
struct Fixture {
  std::shared_ptr<FakeAdService> service = std::make_shared<FakeAdService>();
  AndroidADController controller{service, SETTINGS};
  int closed = 0;
  IADController::ClosedCallback onClosed() {
    // Captures the fixture by address, so the callback must not be run after the fixture is gone.
    return [this] { ++closed; };
  }
};

TEST(AndroidADControllerTest, StartUpSetsUpTheServiceOnlyWhenItAndAdmobAreSupported) {
  struct Case {
    bool supported;
    bool admob;
    bool setUp;
  };
  const std::vector<Case> cases = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    Fixture f;
    f.service->supported = c.supported;
    f.service->admob = c.admob;
    EXPECT_EQ(f.controller.setUpService(), c.setUp);
    // The order matters as well as the calls: both handlers have to be registered before
    // initialise, or an early report could be missed.
    const std::vector<std::string> expected =
        c.setUp ? std::vector<std::string>{"setUp admob app-id", "onInitialised", "onError",
                                           "initialise"}
                : std::vector<std::string>{};
    EXPECT_EQ(f.service->calls, expected) << c.supported << c.admob;
  }
}

TEST(AndroidADControllerTest, ShowBeforeAnyCacheShowsNothingAndNeverCallsBack) {
  Fixture f;
  f.controller.init();
  // With nothing cached the callback is dropped, not run at once, so a caller cannot rely on it to
  // move on.
  f.controller.showAD(f.onClosed());
  EXPECT_FALSE(f.controller.hasAdvert());
  EXPECT_TRUE(f.service->adverts.empty());
  EXPECT_EQ(f.closed, 0);
}

TEST(AndroidADControllerTest, CacheLoadsANonPersonalisedAdvertForTheTestDevice) {
  Fixture f;
  f.controller.cacheAD();
  ASSERT_EQ(f.service->adverts.size(), 1u);
  const AdvertLog& advert = *f.service->adverts[0];
  EXPECT_EQ(advert.adUnitId, "unit-id");
  ASSERT_EQ(advert.loads.size(), 1u);
  EXPECT_EQ(advert.loads[0].testDevices, std::vector<std::string>{"device-id"});
  EXPECT_TRUE(advert.loads[0].nonPersonalisedAds);
  EXPECT_TRUE(advert.hasLoadedHandler);
  EXPECT_TRUE(advert.hasErrorHandler);
  EXPECT_EQ(advert.shows, 0);
}

TEST(AndroidADControllerTest, ASecondCacheReplacesTheFirst) {
  Fixture f;
  f.controller.cacheAD();
  f.controller.cacheAD();
  ASSERT_EQ(f.service->adverts.size(), 2u);
  // The first advert must already be destroyed here, which shows that nothing, its own dismissal
  // handler included, still owns it.
  EXPECT_TRUE(f.service->made[0].expired());
  f.controller.showAD(f.onClosed());
  EXPECT_EQ(f.service->adverts[0]->shows, 0);
  EXPECT_EQ(f.service->adverts[1]->shows, 1);
}

// Readiness is not a condition for showing: with isLoaded() false the advert still receives its
// one show call.
TEST(AndroidADControllerTest, ShowAsksTheAdvertToShowWhetherOrNotItHasLoaded) {
  for (bool loaded : {false, true}) {
    Fixture f;
    f.service->advertsLoaded = loaded;
    f.controller.cacheAD();
    f.controller.showAD(f.onClosed());
    EXPECT_EQ(f.service->adverts[0]->shows, 1) << loaded;
    EXPECT_EQ(f.closed, 0) << "showing is not closing";
  }
}

TEST(AndroidADControllerTest, TheCallbackRunsOnlyWhenTheAdvertIsDismissed) {
  Fixture f;
  f.controller.cacheAD();
  f.service->dismiss(0);
  EXPECT_EQ(f.closed, 0) << "no showAD yet, so no callback";

  f.controller.showAD(f.onClosed());
  EXPECT_EQ(f.closed, 0);
  f.service->dismiss(0);
  EXPECT_EQ(f.closed, 1);

  // An advert that stays current after being shown can be shown again.
  int second = 0;
  // The new callback takes the place of the old one, so the second dismissal raises second to 1
  // and leaves closed at 1.
  f.controller.showAD([&second] { ++second; });
  EXPECT_EQ(f.service->adverts[0]->shows, 2);
  f.service->dismiss(0);
  EXPECT_EQ(f.closed, 1);
  EXPECT_EQ(second, 1);
}

TEST(AndroidADControllerTest, AClosedCallbackMayPrepareTheNextAdvert) {
  Fixture f;
  f.controller.cacheAD();
  f.controller.showAD([&f] {
    ++f.closed;
    // Replaces the advert whose dismissal handler is still on the call stack, so the controller
    // has to survive losing its current advert in the middle of that handler.
    f.controller.cacheAD();
  });
  f.service->dismiss(0);
  EXPECT_EQ(f.closed, 1);
  ASSERT_EQ(f.service->adverts.size(), 2u);
  f.controller.cacheAD();
  // Checked only after one more cacheAD made outside the handler, so the test does not fix the
  // exact moment at which the first advert is released.
  EXPECT_TRUE(f.service->made[0].expired());
}

TEST(AndroidADControllerTest, UnsupportedAdvertsAreNeverMade) {
  struct Case {
    bool supported;
    bool interstitials;
  };
  // Either switch alone is enough to stop createInterstitial from being called, which the empty
  // adverts list proves.
  for (const auto& c : std::vector<Case>{{false, true}, {true, false}, {false, false}}) {
    Fixture f;
    f.service->supported = c.supported;
    f.service->interstitials = c.interstitials;
    f.controller.cacheAD();
    f.controller.showAD(f.onClosed());
    EXPECT_TRUE(f.service->adverts.empty());
    EXPECT_FALSE(f.controller.hasAdvert());
  }
}

TEST(AndroidADControllerTest, FailuresOfTheServiceAreSwallowed) {
  struct Case {
    const char* what;
    Failures fail;
  };
  const std::vector<Case> cases = {
      {"set-up", {true, false, false, false, false}},
      {"initialise", {false, true, false, false, false}},
      {"create", {false, false, true, false, false}},
      {"load", {false, false, false, true, false}},
      {"show", {false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.service->fail = c.fail;
    // The whole sequence runs for every case, so the calls after the failing one must also cope
    // with what it left behind, such as no advert at all when create throws.
    EXPECT_NO_THROW({
      f.controller.setUpService();
      f.controller.cacheAD();
      f.controller.showAD(f.onClosed());
    }) << c.what;
    EXPECT_EQ(f.closed, 0) << c.what;
  }
}

TEST(AndroidADControllerTest, ACallbackThatThrowsDoesNotEscape) {
  Fixture f;
  f.controller.cacheAD();
  f.controller.showAD([] { throw std::runtime_error("screen gone"); });
  // The exception starts in the caller's callback and would pass through the controller's handler
  // into the service, so it has to be stopped in between.
  EXPECT_NO_THROW(f.service->dismiss(0));
}

TEST(AndroidADControllerTest, OnTheDesktopNothingIsShownAndNothingFails) {
  AndroidADController controller(std::make_shared<UnsupportedAdService>(), SETTINGS);
  int closed = 0;
  EXPECT_FALSE(controller.setUpService());
  controller.cacheAD();
  controller.showAD([&closed] { ++closed; });
  EXPECT_FALSE(controller.hasAdvert());
  EXPECT_EQ(closed, 0);

  // A null service is accepted and behaves like an unsupported one: set-up returns false, and
  // caching and showing do nothing.
  AndroidADController without(nullptr, SETTINGS);
  EXPECT_FALSE(without.setUpService());
  without.cacheAD();
  without.showAD([&closed] { ++closed; });
  EXPECT_EQ(closed, 0);
}

}  // namespace
}  // namespace tessaland
