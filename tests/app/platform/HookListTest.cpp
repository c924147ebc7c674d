/*
 * Checks who owns a hook and when it runs: the Subscription from add() keeps it in the list until
 * it is dropped or cancelled, even if the list goes first. Hooks may change the list while it is
 * being called.
 */
#include "app/platform/HookList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessaland {
namespace {

TEST(HookListTest, ASubscriptionRemovesItsHookWhenDropped) {
  HookList<void(int)> hooks;
  std::vector<int> seen;
  {
    Subscription s = hooks.add([&](int v) { seen.push_back(v); });
    hooks.call(1);
    // The move leaves s inactive, so at the end of the block only moved has a hook to remove.
    Subscription moved = std::move(s);
    EXPECT_FALSE(s.active());
    hooks.call(2);
  }
  hooks.call(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_TRUE(hooks.empty());
}

TEST(HookListTest, HooksMayRemoveOthersAndAddMoreWhileCalled) {
  HookList<void()> hooks;
  std::vector<std::string> log;
  std::optional<Subscription> second;
  std::vector<Subscription> added;
  Subscription first = hooks.add([&] {
    log.push_back("first");
    second.reset();  // removed before its turn: not called
    added.push_back(hooks.add([&] { log.push_back("late"); }));
  });
  second = hooks.add([&] { log.push_back("second"); });
  hooks.call();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  hooks.call();
  // The second call adds another "late" hook, but that one waits for a third call, so "late"
  // appears once.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"})) << "a hook added during a call runs from the next";
}

TEST(HookListTest, ASubscriptionOutlivingItsListIsHarmless) {
  Subscription s;
  {
    HookList<void()> hooks;
    s = hooks.add([] {});
  }
  s.cancel();
  EXPECT_FALSE(s.active());
}

}  // namespace
}  // namespace tessaland
