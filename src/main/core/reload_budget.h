#pragma once
// How often a crashed web process is started again: a page that kills it on
// every load would otherwise loop for ever.

#include <chrono>
#include <cstddef>
#include <deque>

namespace kovaplan {

inline constexpr std::size_t kReloadsPerWindow = 3;
inline constexpr std::chrono::seconds kReloadWindow{60};

class ReloadBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // True, and counted, while fewer than kReloadsPerWindow reloads happened in
  // the kReloadWindow before `now`.
  bool allow(Clock::time_point now);

 private:
  std::deque<Clock::time_point> recent_;
};

}  // namespace kovaplan
