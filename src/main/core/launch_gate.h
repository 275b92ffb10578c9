#pragma once
// One launch of the system browser or mail client per click or key of the
// user. WebKit flags every navigation a click handler starts as a gesture, so
// a handler that opens two windows and then sets a mail address asks three
// times; the requests that follow a granted launch closely are taken as the
// same gesture and refused.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kovaplan {

inline constexpr std::chrono::milliseconds kOneGestureSpan{1000};

class LaunchGate {
 public:
  using Clock = std::chrono::steady_clock;

  // True, and counted, unless a launch was granted less than kOneGestureSpan
  // before `now`. Refusals do not extend the span.
  bool allow(Clock::time_point now);

 private:
  std::optional<Clock::time_point> last_granted_;
};

// The one diagnostic line for a launch the gate refused.
std::string refused_second_launch_line(std::string_view url);

}  // namespace kovaplan
