/*
 * Grants a launch only when the last granted one is at least kOneGestureSpan old, and words the
 * refusal.
 */
#include "core/launch_gate.h"

#include "core/navigation_rule.h"

namespace kovaplan {

bool LaunchGate::allow(Clock::time_point now) {
  // A request 999 ms after a grant is refused; at 1000 ms it is granted and the span restarts.
  if (last_granted_ && now - *last_granted_ < kOneGestureSpan) return false;
  last_granted_ = now;
  return true;
}

std::string refused_second_launch_line(std::string_view url) {
  return refused_navigation_line(url) + " (one click or key of the user has already launched once)";
}

}  // namespace kovaplan
