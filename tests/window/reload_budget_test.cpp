/*
 * Checks ReloadBudget, which allows at most three reloads within any one-minute window; it is fed
 * simulated crash times from a zero clock, and refused reloads are not counted against it.
 */
#include "core/reload_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovaplan {
namespace {

using namespace std::chrono_literals;

TEST(ReloadBudget, AtMostThreeReloadsInAnyMinute) {
  // At 62 s, the reloads at 1 s and 2 s are a full minute or more back, so only the one at 61 s
  // remains and the request is allowed.
  const struct {
    const char* what;
    std::vector<std::chrono::milliseconds> crashes;
    std::vector<bool> allowed;
  } cases[] = {
      {"a tight loop", {0ms, 10ms, 20ms, 30ms, 40ms}, {true, true, true, false, false}},
      {"the fourth just inside the minute", {0s, 1s, 2s, 59999ms}, {true, true, true, false}},
      {"the fourth a minute after the first", {0s, 1s, 2s, 60s}, {true, true, true, true}},
      {"refusals use none of the budget", {0s, 1s, 2s, 30s, 61s, 62s}, {true, true, true, false, true, true}},
      {"spread out", {0min, 1min, 2min, 3min, 4min}, {true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    ReloadBudget budget;
    const ReloadBudget::Clock::time_point start{};
    for (std::size_t i = 0; i < c.crashes.size(); ++i) {
      EXPECT_EQ(budget.allow(start + c.crashes[i]), c.allowed[i]) << c.what << ", crash " << i;
    }
  }
}

}  // namespace
}  // namespace kovaplan
