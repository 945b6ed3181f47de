// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tavorin {

// Makes the x87 unit round to its whole 64-bit significand on this thread, as the chart's
// Extended arithmetic needs: Windows starts a thread at 53 bits (MinGW's runtime sets 64
// for the main thread alone), so a worker would draw other pictures than a serial run.
inline void UseWholeX87Precision() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control |= 0x300;  // precision control: 64 bits
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

// Worker threads for a batch: one a core, never more than there are jobs.
inline int BatchThreads(std::size_t jobs) {
  const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<int>(std::max<std::size_t>(1, std::min(cores, jobs)));
}

// Runs `work(i)` for i = 0 to count - 1 on `threads` threads and hands each result to
// `report(i, result)` on the calling thread, in input order, as soon as it and all before
// it are done: messages come out as a serial run gives them. Workers run at most `ahead`
// jobs past the one waiting to be reported, so the results held stay few. An exception from
// `work(i)` is thrown here once 0 to i - 1 are reported; jobs not yet started are dropped.
template <typename Work, typename Report>
void RunInOrder(std::size_t count, int threads, Work work, Report report) {
  using Result = decltype(work(std::size_t{}));
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };
  const std::size_t ahead = 4 * static_cast<std::size_t>(std::max(threads, 1));
  std::vector<Slot> results(count);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;      // the next job to start
  std::size_t reported = 0;  // jobs handed to `report`
  bool stop = false;

  const auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= count || next < reported + ahead; });
      if (stop || next >= count) return;
      const std::size_t i = next++;
      lock.unlock();
      Slot slot;
      try {
        slot.result.emplace(work(i));
      } catch (...) {
        slot.error = std::current_exception();
      }
      lock.lock();
      results[i] = std::move(slot);
      changed.notify_all();
    }
  };
  // Qt's own threads, not std::thread: Qt sets up and frees its per-thread data (the font
  // engines a picture's text needs) for threads it started, which MinGW's runtime does not
  // do soundly for threads Qt only adopted.
  struct Worker {
    std::unique_ptr<QThread> thread;
    std::atomic<bool> ran = false;
  };
  struct Pool {
    std::vector<std::unique_ptr<Worker>> workers;
    ~Pool() {
      for (const auto& w : workers) w->thread->wait();
    }
  } pool;
  pool.workers.reserve(std::size_t(std::max(threads, 1)));  // no throw while a thread runs
  for (int t = 0; t < std::max(threads, 1) && std::size_t(t) < count; ++t) {
    auto w = std::make_unique<Worker>();
    w->thread.reset(QThread::create([&ran = w->ran, &worker] {
      ran = true;
      UseWholeX87Precision();
      worker();
    }));
    w->thread->start();
    // Short of memory for another thread's stack, Qt starts none (and says so): the run goes
    // on with the threads it has, or on this one alone. A thread that started is running or
    // has run.
    if (!w->thread->isRunning() && !w->ran) break;
    pool.workers.push_back(std::move(w));
  }
  if (pool.workers.empty()) {
    for (std::size_t i = 0; i < count; ++i) {
      Result result = work(i);
      report(i, result);
    }
    return;
  }

  // Whatever leaves this loop, the workers are told to stop before the pool joins them.
  struct StopOnExit {
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stop;
    ~StopOnExit() {
      const std::lock_guard lock(mutex);
      stop = true;
      changed.notify_all();
    }
  } stopOnExit{mutex, changed, stop};

  std::unique_lock lock(mutex);
  while (reported < count) {
    Slot& slot = results[reported];
    changed.wait(lock, [&] { return slot.result || slot.error; });
    if (slot.error) std::rethrow_exception(slot.error);
    Result result = std::move(*slot.result);
    slot.result.reset();
    const std::size_t i = reported++;
    changed.notify_all();
    lock.unlock();
    report(i, result);
    lock.lock();
  }
}

}  // namespace tavorin
