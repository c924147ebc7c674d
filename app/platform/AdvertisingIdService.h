#pragma once
// The platform's advertising-identifier service. The app asks it once per run
// for tracking authorisation and, when authorised, for the identifier; it
// uses neither answer further.

#include <functional>
#include <string>

namespace tessaland {

class AdvertisingIdService {
 public:
  static constexpr const char* AUTHORISED = "authorised";
  static constexpr const char* DENIED = "denied";
  static constexpr const char* NOT_DETERMINED = "not_determined";
  static constexpr const char* UNSUPPORTED = "unsupported";

  using CompleteHandler = std::function<void()>;
  using StatusHandler = std::function<void(const std::string& status)>;
  using IdHandler = std::function<void(const std::string& advertisingId)>;

  virtual ~AdvertisingIdService() = default;

  virtual bool isSupported() const = 0;
  // Called whenever a request to the service has finished.
  virtual void onComplete(CompleteHandler handler) = 0;
  // Answers with one of the statuses above.
  virtual void requestAuthorisation(StatusHandler answer) = 0;
  virtual void getAdvertisingId(IdHandler answer) = 0;
};

// The desktop has no such service: every request answers "unsupported" at
// once and no identifier is ever handed out.
class UnsupportedAdvertisingIdService final : public AdvertisingIdService {
 public:
  bool isSupported() const override { return false; }
  void onComplete(CompleteHandler) override {}
  void requestAuthorisation(StatusHandler answer) override;
  void getAdvertisingId(IdHandler) override {}
};

// The intro screen's first-construction step: unless askedThisRun is set,
// sets it, subscribes to the service's completion (ignored) and asks for
// tracking authorisation; on "authorised" asks for the identifier and drops
// it. Failures of the service are swallowed. True when it asked.
bool requestTrackingAuthorisation(AdvertisingIdService& service, bool& askedThisRun);

}  // namespace tessaland
