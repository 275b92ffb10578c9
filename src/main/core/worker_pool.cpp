/*
 * Workers share one mutex-guarded deque: post queues a task and wakes one thread, and each worker
 * takes tasks in order and runs them outside the lock. The destructor sets stopping_, and workers
 * exit only once the queue is empty.
 */
#include "core/worker_pool.h"

#include <exception>

namespace kovaplan {

WorkerPool::WorkerPool(std::size_t threads, std::ostream& log) : log_(log) {
  // A request for zero threads still gets one, so that posted tasks have a thread to run them.
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // A worker wakes to an empty queue only when the pool is stopping, so every queued task
      // still runs before the workers exit.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& error) {
      // The mutex also keeps lines from different workers from interleaving in log_.
      std::lock_guard lock(mutex_);
      log_ << "worker task failed: " << error.what() << std::endl;
    } catch (...) {
      std::lock_guard lock(mutex_);
      log_ << "worker task failed: unknown error" << std::endl;
    }
  }
}

}  // namespace kovaplan
