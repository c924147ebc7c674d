/*
 * Checks that the advertising identifier is asked for after consent only, at most once per run,
 * and that failures do not escape. A fake service logs its calls and answers at once, so
 * requestTrackingAuthorisation runs to its end inside each call and the log can be compared
 * straight after. The caller owns the asked flag, which is what carries "already asked" from one
 * call to the next.
 */
#include "app/platform/AdvertisingIdService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tessaland {
namespace {

class FakeAdvertisingIdService final : public AdvertisingIdService {
 public:
  std::string answer = AUTHORISED;
  bool throwOnRequest = false;
  bool throwOnId = false;
  // Names in call order, so comparing the whole vector also proves that the completion handler is
  // registered before the request.
  std::vector<std::string> calls;

  bool isSupported() const override { return true; }
  void onComplete(CompleteHandler) override { calls.push_back("onComplete"); }
  void requestAuthorisation(StatusHandler handler) override {
    calls.push_back("requestAuthorisation");
    if (throwOnRequest) throw std::runtime_error("no service");
    handler(answer);
  }
  void getAdvertisingId(IdHandler handler) override {
    calls.push_back("getAdvertisingId");
    if (throwOnId) throw std::runtime_error("no id");
    handler("0000-1111");
  }
};

TEST(AdvertisingIdServiceTest, AsksForTheIdentifierOnlyWhenAuthorised) {
  struct Case {
    const char* answer;
    std::vector<std::string> calls;
  };
  // Only an answer equal to AUTHORISED leads on to getAdvertisingId; the differently written
  // "Authorised" is treated like a refusal.
  const std::vector<Case> cases = {
      {AdvertisingIdService::AUTHORISED,
       {"onComplete", "requestAuthorisation", "getAdvertisingId"}},
      {AdvertisingIdService::DENIED, {"onComplete", "requestAuthorisation"}},
      {AdvertisingIdService::NOT_DETERMINED, {"onComplete", "requestAuthorisation"}},
      {AdvertisingIdService::UNSUPPORTED, {"onComplete", "requestAuthorisation"}},
      {"Authorised", {"onComplete", "requestAuthorisation"}},
  };
  for (const auto& c : cases) {
    FakeAdvertisingIdService service;
    service.answer = c.answer;
    bool asked = false;
    EXPECT_TRUE(requestTrackingAuthorisation(service, asked));
    EXPECT_TRUE(asked);
    EXPECT_EQ(service.calls, c.calls) << c.answer;
  }
}

TEST(AdvertisingIdServiceTest, AsksOncePerRun) {
  FakeAdvertisingIdService service;
  bool asked = false;
  EXPECT_TRUE(requestTrackingAuthorisation(service, asked));
  EXPECT_FALSE(requestTrackingAuthorisation(service, asked));
  // All three come from the first call; the second finds asked already true and reaches the
  // service for nothing.
  EXPECT_EQ(service.calls.size(), 3u);
}

TEST(AdvertisingIdServiceTest, FailuresAreSwallowedAndStillCountAsAsked) {
  for (bool onRequest : {true, false}) {
    FakeAdvertisingIdService service;
    // One failure at a time: a throw on the request would end the sequence before getAdvertisingId
    // could throw.
    service.throwOnRequest = onRequest;
    service.throwOnId = !onRequest;
    bool asked = false;
    EXPECT_NO_THROW(requestTrackingAuthorisation(service, asked));
    EXPECT_TRUE(asked);
  }
}

TEST(AdvertisingIdServiceTest, TheDesktopServiceAnswersUnsupportedAndGivesNoIdentifier) {
  UnsupportedAdvertisingIdService service;
  EXPECT_FALSE(service.isSupported());
  std::string status;
  service.requestAuthorisation([&status](const std::string& s) { status = s; });
  EXPECT_EQ(status, AdvertisingIdService::UNSUPPORTED);
  bool gotId = false;
  // The handler is not called at all, rather than called with an empty string.
  service.getAdvertisingId([&gotId](const std::string&) { gotId = true; });
  EXPECT_FALSE(gotId);
  bool asked = false;
  EXPECT_TRUE(requestTrackingAuthorisation(service, asked));
}

}  // namespace
}  // namespace tessaland
