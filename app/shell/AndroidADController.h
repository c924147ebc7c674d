#pragma once
// The advert controller over the native advert service. Every failure of the
// service is silent: no advert is shown and the app goes on.

#include <memory>
#include <string>
#include <vector>

#include "app/platform/NativeAdService.h"
#include "app/shell/IADController.h"

namespace tessaland {

struct AdSettings {
  std::string appId;
  std::string interstitialAdUnitId;
  std::string testDeviceId;
};

class AndroidADController final : public IADController {
 public:
  AndroidADController(std::shared_ptr<NativeAdService> service, AdSettings settings);
  ~AndroidADController() override;
  AndroidADController(const AndroidADController&) = delete;
  AndroidADController& operator=(const AndroidADController&) = delete;

  // Start-up: when the service is supported and knows the "admob" network,
  // sets it up with the application identifier and initialises it. True when
  // that went through.
  bool setUpService();

  void init() override {}
  // Stores the callback; asks the current advert, if there is one, to show,
  // loaded or not.
  void showAD(ClosedCallback closedCallback) override;
  // Replaces the current advert by a new one and loads it with a request
  // naming the test device and asking for non-personalised adverts.
  void cacheAD() override;

  bool hasAdvert() const { return advert_ != nullptr; }

 private:
  void dismissed();

  std::shared_ptr<NativeAdService> service_;
  AdSettings settings_;
  std::shared_ptr<Interstitial> advert_;
  ClosedCallback closedCallback_;
  // Adverts replaced while one of their own handlers runs (a closed callback
  // that prepares the next advert); kept until the next cacheAD outside any
  // handler, so a handler never outlives the advert it belongs to.
  std::vector<std::shared_ptr<Interstitial>> retired_;
  int handlerDepth_ = 0;
};

}  // namespace tessaland
