// Work spread over the loop's turns runs after each turn's frame, for as
// long as it asks for more and its subscription lasts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display/Node.h"
#include "app/platform/App.h"

namespace tessaland {
namespace {

// Notes each time it is drawn.
class DrawProbe final : public Node {
 public:
  explicit DrawProbe(std::vector<std::string>& log) : log_(log) {}
  std::string typeName() const override { return "DrawProbe"; }

 protected:
  void drawContent(RenderContext&, const Affine&, double) const override { log_.push_back("draw"); }

 private:
  std::vector<std::string>& log_;
};

AppOptions headless() {
  AppOptions o;
  o.headless = true;
  o.seed = 1;
  return o;
}

TEST(AppLoopTest, IdleWorkRunsAfterEachTurnsFrameWhileItSubscribes) {
  App app(headless());
  std::vector<std::string> log;
  app.screenHolder().addChild(std::make_shared<DrawProbe>(log));
  int workLeft = 2;
  Subscription frames = app.onFrame([&](double) {
    log.push_back("frame hook");
    return false;
  });
  Subscription work = app.onIdleWork([&] {
    log.push_back("work");
    return --workLeft > 0;
  });
  app.start();
  app.step(true);
  EXPECT_EQ(log, (std::vector<std::string>{"frame hook", "draw", "work"}));
  log.clear();
  app.step(false);
  EXPECT_EQ(log, (std::vector<std::string>{"frame hook", "work"})) << "also on a turn that draws nothing";
  log.clear();
  work.cancel();
  app.step(true);
  EXPECT_EQ(log, (std::vector<std::string>{"frame hook", "draw"}));
}

}  // namespace
}  // namespace tessaland
