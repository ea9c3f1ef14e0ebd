/*
 * Checks how a change notifier hands values to its registered handlers. Add returns a token that
 * stands for one registration, Invoke calls the handlers in the order they were added, and Remove
 * takes a token and reports whether it was still registered. A raise works from the handlers
 * present when it began, so a handler may add or remove others while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/app/OnChangeValue.h"

namespace brelm {
namespace {

TEST(OnChangeValue, RaiseWithoutHandlersDoesNothing) {
  OnChangeValue<int> coins;
  EXPECT_FALSE(coins);
  coins.Invoke(5);
  EXPECT_EQ(coins.Count(), 0u);
}

TEST(OnChangeValue, CallsInOrderAndTwiceForAHandlerAddedTwice) {
  OnChangeValue<int> coins;
  std::vector<std::string> calls;
  auto a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
  auto b = [&](int v) { calls.push_back("b" + std::to_string(v)); };
  auto first_a = coins.Add(a);
  coins.Add(b);
  auto second_a = coins.Add(a);
  EXPECT_TRUE(coins);
  coins.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

  calls.clear();
  EXPECT_TRUE(coins.Remove(first_a));  // exactly that registration
  coins.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b2", "a2"}));

  EXPECT_FALSE(coins.Remove(first_a));  // already gone: nothing changes
  EXPECT_FALSE(coins.Remove(9999));
  EXPECT_EQ(coins.Count(), 2u);
  EXPECT_TRUE(coins.Remove(second_a));
  calls.clear();
  coins.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"b3"}));
}

TEST(OnChangeValue, ChangesMadeByAHandlerCountFromTheNextRaise) {
  OnChangeValue<int, int> items;  // item id and its count
  std::vector<std::string> calls;
  // Declared ahead of Add because the handler captures it by reference and reads the token that
  // Add has returned by then.
  OnChangeValue<int, int>::Token self = 0;
  self = items.Add([&](int id, int n) {
    calls.push_back("self" + std::to_string(id) + ":" + std::to_string(n));
    items.Remove(self);
    items.Add([&](int id2, int) { calls.push_back("late" + std::to_string(id2)); });
  });
  items.Add([&](int id, int) { calls.push_back("other" + std::to_string(id)); });
  items.Invoke(10001, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"self10001:3", "other10001"}));
  calls.clear();
  // The first handler has removed itself, and the late one was appended behind other.
  items.Invoke(10002, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"other10002", "late10002"}));
}

}  // namespace
}  // namespace brelm
