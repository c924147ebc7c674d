#pragma once
// The platform's advert service as the app uses it: set-up for a network,
// and full-screen (interstitial) adverts. Events arrive on the app's thread.
// Implementations may throw; the controller swallows every failure.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaland {

struct AdRequest {
  std::vector<std::string> testDevices;
  bool nonPersonalisedAds = false;
};

class Interstitial {
 public:
  using Handler = std::function<void()>;
  using ErrorHandler = std::function<void(const std::string& message)>;

  virtual ~Interstitial() = default;

  virtual void setAdUnitId(const std::string& adUnitId) = 0;
  // One handler per event; a later subscription replaces the earlier one.
  virtual void onLoaded(Handler handler) = 0;
  virtual void onError(ErrorHandler handler) = 0;
  // The player closed the full-screen advert.
  virtual void onDismissed(Handler handler) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Shows the advert if it can; one that has not loaded shows nothing.
  virtual void show() = 0;
};

class NativeAdService {
 public:
  static constexpr const char* ADMOB = "admob";

  using Handler = std::function<void()>;
  using ErrorHandler = std::function<void(const std::string& message)>;

  virtual ~NativeAdService() = default;

  virtual bool isSupported() const = 0;
  virtual bool isNetworkSupported(const std::string& network) const = 0;
  virtual void setUp(const std::string& network, const std::string& appId) = 0;
  virtual void onInitialised(Handler handler) = 0;
  virtual void onError(ErrorHandler handler) = 0;
  virtual void initialise() = 0;
  virtual bool interstitialsSupported() const = 0;
  // A new advert, or null when none can be made.
  virtual std::shared_ptr<Interstitial> createInterstitial() = 0;
};

}  // namespace tessaland
