/*
 * Checks LaunchGate, which allows one launch per one-second span counted from the last allowed
 * launch; the gate is fed simulated times from a zero clock. Also checks the one-line text logged
 * for a refused second launch.
 */
#include "core/launch_gate.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovaplan {
namespace {

using namespace std::chrono_literals;

TEST(LaunchGate, OneLaunchPerGestureSpan) {
  // In the refusal case, 600 ms is refused and 1200 ms is allowed because it is measured from the
  // launch at 0; 1300 ms is then refused, being only 100 ms after 1200.
  const struct {
    const char* what;
    std::vector<std::chrono::milliseconds> requests;
    std::vector<bool> allowed;
  } cases[] = {
      {"one handler: two windows and a mail address", {0ms, 3ms, 5ms}, {true, false, false}},
      {"the last request just inside the span", {0ms, 999ms}, {true, false}},
      {"a span after the launch", {0ms, 1000ms}, {true, true}},
      {"refusals do not extend the span", {0ms, 600ms, 1200ms, 1300ms}, {true, false, true, false}},
      {"clicks seconds apart", {0s, 2s, 4s}, {true, true, true}},
  };
  for (const auto& c : cases) {
    LaunchGate gate;
    const LaunchGate::Clock::time_point start{};
    for (std::size_t i = 0; i < c.requests.size(); ++i) {
      EXPECT_EQ(gate.allow(start + c.requests[i]), c.allowed[i]) << c.what << ", request " << i;
    }
  }
}

TEST(LaunchGate, RefusalLineNamesTheAddressOnOneLine) {
  // The newline in the address comes out as %0A, keeping the log entry on one line.
  EXPECT_EQ(refused_second_launch_line("mailto:a@example.com\nb"),
            "navigation: refused to leave the interface for mailto:a@example.com%0Ab "
            "(one click or key of the user has already launched once)");
}

}  // namespace
}  // namespace kovaplan
