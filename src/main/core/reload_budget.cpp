/*
 * Keeps the times of granted reloads, dropping those a full window old before counting.
 */
#include "core/reload_budget.h"

namespace kovaplan {

bool ReloadBudget::allow(Clock::time_point now) {
  while (!recent_.empty() && now - recent_.front() >= kReloadWindow) recent_.pop_front();
  if (recent_.size() >= kReloadsPerWindow) return false;
  recent_.push_back(now);
  return true;
}

}  // namespace kovaplan
