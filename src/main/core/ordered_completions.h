#pragma once
// Releases work finished out of order in the order it was started: each job
// takes a ticket when it starts, and its completion runs only after the
// completions of every earlier ticket.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace kovaplan {

class OrderedCompletions {
 public:
  using Ticket = std::uint64_t;

  Ticket take_ticket();

  // Stores the completion of `ticket` and returns, in ticket order, every
  // completion that is now due (possibly none). Thread-safe.
  std::vector<std::function<void()>> complete(Ticket ticket, std::function<void()> completion);

 private:
  std::mutex mutex_;
  Ticket next_ticket_ = 0;
  Ticket next_due_ = 0;
  std::map<Ticket, std::function<void()>> waiting_;
};

}  // namespace kovaplan
