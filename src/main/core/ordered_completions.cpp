/*
 * Hands out tickets in increasing order and parks each completion by its ticket, both under one
 * mutex, so completions are released only in ticket order.
 */
#include "core/ordered_completions.h"

namespace kovaplan {

OrderedCompletions::Ticket OrderedCompletions::take_ticket() {
  std::lock_guard lock(mutex_);
  return next_ticket_++;
}

std::vector<std::function<void()>> OrderedCompletions::complete(Ticket ticket, std::function<void()> completion) {
  std::lock_guard lock(mutex_);
  waiting_.emplace(ticket, std::move(completion));
  std::vector<std::function<void()>> due;
  // With tickets 0, 1 and 2 taken, completing 2 and then 1 returns nothing; completing 0 then
  // returns the completions of 0, 1 and 2.
  for (auto it = waiting_.find(next_due_); it != waiting_.end(); it = waiting_.find(next_due_)) {
    due.push_back(std::move(it->second));
    waiting_.erase(it);
    ++next_due_;
  }
  return due;
}

}  // namespace kovaplan
