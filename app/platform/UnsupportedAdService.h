#pragma once
// The advert service of a platform without one (the desktop): it reports
// itself unsupported, so no advert is ever made or shown.

#include "app/platform/NativeAdService.h"

namespace tessaland {

class UnsupportedAdService final : public NativeAdService {
 public:
  bool isSupported() const override { return false; }
  bool isNetworkSupported(const std::string&) const override { return false; }
  void setUp(const std::string&, const std::string&) override {}
  void onInitialised(Handler) override {}
  void onError(ErrorHandler) override {}
  void initialise() override {}
  bool interstitialsSupported() const override { return false; }
  std::shared_ptr<Interstitial> createInterstitial() override { return nullptr; }
};

}  // namespace tessaland
