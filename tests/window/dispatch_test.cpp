#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <stdexcept>
#include <mutex>
#include <random>
#include <thread>

#include "core/ordered_completions.h"
#include "core/worker_pool.h"

namespace kovaplan {
namespace {

TEST(OrderedCompletions, ReleasesInTicketOrder) {
  OrderedCompletions c;
  std::vector<int> ran;
  const auto t0 = c.take_ticket(), t1 = c.take_ticket(), t2 = c.take_ticket();
  EXPECT_TRUE(c.complete(t2, [&] { ran.push_back(2); }).empty());
  EXPECT_TRUE(c.complete(t1, [&] { ran.push_back(1); }).empty());
  auto due = c.complete(t0, [&] { ran.push_back(0); });
  ASSERT_EQ(due.size(), 3u);
  for (auto& f : due) f();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  const auto t3 = c.take_ticket();
  EXPECT_EQ(c.complete(t3, [] {}).size(), 1u);
}

// Tasks that finish in random order on the pool still take effect in the
// order they were posted, as the window operations must.
TEST(WorkerPool, EffectsFollowPostingOrderAcrossThreads) {
  std::vector<int> effects;
  std::mutex main_loop;  // stands in for the single main thread
  OrderedCompletions completions;
  std::atomic<int> done{0};
  constexpr int kTasks = 200;
  {
    WorkerPool pool(4);
    std::mt19937 rng(7);
    for (int i = 0; i < kTasks; ++i) {
      const auto ticket = completions.take_ticket();
      const int delay = static_cast<int>(rng() % 300);
      pool.post([&, i, ticket, delay] {
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        std::lock_guard lock(main_loop);
        for (auto& f : completions.complete(ticket, [&, i] { effects.push_back(i); })) f();
        ++done;
      });
    }
  }  // the pool finishes its queue before it goes
  EXPECT_EQ(done.load(), kTasks);
  ASSERT_EQ(effects.size(), static_cast<std::size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(effects[i], i);
}

// The first task is held until the second has finished, so the completions
// arrive reversed in every run.
TEST(WorkerPool, AHeldFirstTaskStillTakesEffectFirst) {
  std::vector<int> effects;
  std::mutex main_loop;
  OrderedCompletions completions;
  std::promise<void> second_done;
  {
    WorkerPool pool(2);
    const auto first = completions.take_ticket();
    const auto second = completions.take_ticket();
    auto finish = [&](OrderedCompletions::Ticket ticket, int i) {
      std::lock_guard lock(main_loop);
      for (auto& f : completions.complete(ticket, [&, i] { effects.push_back(i); })) f();
    };
    pool.post([&, first] {
      second_done.get_future().wait();
      finish(first, 0);
    });
    pool.post([&, second] {
      finish(second, 1);
      second_done.set_value();
    });
  }
  EXPECT_EQ(effects, (std::vector<int>{0, 1}));
}

TEST(WorkerPool, ATaskThatThrowsWritesOneLineAndThePoolGoesOn) {
  std::ostringstream log;
  bool later_ran = false;
  {
    WorkerPool pool(1, log);
    pool.post([] { throw std::runtime_error("broken task"); });
    pool.post([&] { later_ran = true; });
  }
  EXPECT_TRUE(later_ran);
  EXPECT_EQ(log.str(), "worker task failed: broken task\n");
}

TEST(WorkerPool, RunsTasksOffTheCallingThread) {
  std::thread::id seen;
  {
    WorkerPool pool(1);
    pool.post([&] { seen = std::this_thread::get_id(); });
  }
  EXPECT_NE(seen, std::this_thread::get_id());
}

}  // namespace
}  // namespace kovaplan
