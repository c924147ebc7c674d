/*
 * Runs one current interstitial advert through the native service. setUpService starts the
 * network, cacheAD builds and loads a fresh advert, and showAD stores the closed callback and
 * shows whatever advert is current. Its dismissal comes back through dismissed, which runs that
 * callback; handlerDepth_ tells cacheAD when it is being called from inside it.
 */
#include "app/shell/AndroidADController.h"

#include <utility>

namespace tessaland {

AndroidADController::AndroidADController(std::shared_ptr<NativeAdService> service,
                                         AdSettings settings)
    : service_(std::move(service)), settings_(std::move(settings)) {}

AndroidADController::~AndroidADController() = default;

bool AndroidADController::setUpService() {
  if (!service_) return false;
  try {
    if (!service_->isSupported() || !service_->isNetworkSupported(NativeAdService::ADMOB)) {
      return false;
    }
    service_->setUp(NativeAdService::ADMOB, settings_.appId);
    service_->onInitialised([] {});
    service_->onError([](const std::string&) {});
    service_->initialise();
    return true;
  } catch (...) {
    return false;
  }
}

void AndroidADController::cacheAD() {
  if (!service_) return;
  if (handlerDepth_ == 0) retired_.clear();
  try {
    if (!service_->isSupported() || !service_->interstitialsSupported()) return;
    std::shared_ptr<Interstitial> advert = service_->createInterstitial();
    // The outgoing advert may be the one whose handler is running now; replacing advert_ alone
    // could destroy it under that handler.
    if (handlerDepth_ > 0 && advert_) retired_.push_back(advert_);
    // Even a failed set-up below leaves the old advert replaced: it belonged
    // to the table before this one.
    advert_ = advert;
    if (!advert) return;
    advert->setAdUnitId(settings_.interstitialAdUnitId);
    advert->onLoaded([] {});
    advert->onError([](const std::string&) {});
    advert->onDismissed([this] { dismissed(); });
    AdRequest request;
    if (!settings_.testDeviceId.empty()) request.testDevices.push_back(settings_.testDeviceId);
    request.nonPersonalisedAds = true;
    advert->load(request);
  } catch (...) {
  }
}

void AndroidADController::showAD(ClosedCallback closedCallback) {
  // Stored even when there is no advert to show; the callback is then not run here.
  closedCallback_ = std::move(closedCallback);
  if (!advert_) return;
  try {
    advert_->show();
  } catch (...) {
  }
}

void AndroidADController::dismissed() {
  if (!closedCallback_) return;
  // A copy: the callback may call showAD and replace the stored one.
  ClosedCallback callback = closedCallback_;
  ++handlerDepth_;
  try {
    callback();
  } catch (...) {
  }
  // Reached after a throwing callback too; a depth stuck above 0 would stop cacheAD from ever
  // emptying retired_.
  --handlerDepth_;
}

}  // namespace tessaland
