#pragma once
// Interstitial adverts as the screens ask for them: the table prepares one
// when it is set up, and the next screen shows it.

#include <functional>

namespace tessaland {

class IADController {
 public:
  using ClosedCallback = std::function<void()>;

  virtual ~IADController() = default;

  virtual void init() = 0;
  // Shows the advert of the last cacheAD; closedCallback runs when the player
  // dismisses it.
  virtual void showAD(ClosedCallback closedCallback) = 0;
  // Creates a new advert and starts loading it.
  virtual void cacheAD() = 0;
};

}  // namespace tessaland
