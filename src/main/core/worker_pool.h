#pragma once
// A fixed pool of worker threads running queued tasks.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace kovaplan {

class WorkerPool {
 public:
  // A task that throws writes one line to `log` and the pool goes on.
  explicit WorkerPool(std::size_t threads, std::ostream& log = std::cerr);
  ~WorkerPool();  // finishes the queued tasks, then joins
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> task);

 private:
  void work();

  std::ostream& log_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kovaplan
