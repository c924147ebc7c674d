#include "app/platform/AdvertisingIdService.h"

namespace tessaland {

void UnsupportedAdvertisingIdService::requestAuthorisation(StatusHandler answer) {
  if (answer) answer(UNSUPPORTED);
}

bool requestTrackingAuthorisation(AdvertisingIdService& service, bool& askedThisRun) {
  if (askedThisRun) return false;
  askedThisRun = true;
  try {
    service.onComplete([] {});
    // The answer may come later; it must not hold on to anything of the
    // screen, which may be gone by then, only to the service.
    AdvertisingIdService* asked = &service;
    service.requestAuthorisation([asked](const std::string& status) {
      if (status != AdvertisingIdService::AUTHORISED) return;
      try {
        asked->getAdvertisingId([](const std::string&) {});
      } catch (...) {
      }
    });
  } catch (...) {
  }
  return true;
}

}  // namespace tessaland
