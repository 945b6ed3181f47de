// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>

#include <algorithm>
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
// Returns the control word it replaced.
inline unsigned short UseWholeX87Precision() {
  unsigned short control = 0;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __asm__ volatile("fnstcw %0" : "=m"(control));
  const unsigned short whole = control | 0x300;  // precision control: 64 bits
  __asm__ volatile("fldcw %0" : : "m"(whole));
#endif
  return control;
}

inline void RestoreX87Control([[maybe_unused]] unsigned short control) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

// How long a finished run waits for its pool's tasks that have not begun, once no job runs.
// Qt's pool counts a thread that it could not start (short of memory for its stack) as busy
// for ever and would wait for it on destruction: past this the pool is let go instead.
inline constexpr int kPoolEndMilliseconds = 1000;

// Worker threads for a batch: one a core, never more than there are jobs.
inline int BatchThreads(std::size_t jobs) {
  const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<int>(std::max<std::size_t>(1, std::min(cores, jobs)));
}

// Runs `work(i)` for i = 0 to count - 1 on `threads` threads (this one and Qt's pool) and
// hands each result to `report(i, result)` on the calling thread, in input order, as soon as
// it and all before it are done: messages come out as a serial run gives them. Jobs start at
// most `ahead` past the one waiting to be reported, so the results held stay few. An
// exception from `work(i)` is thrown here once 0 to i - 1 are reported; jobs not yet started
// are dropped. Where the pool can start no thread, this one runs every job.
template <typename Work, typename Report>
void RunInOrder(std::size_t count, int threads, Work work, Report report) {
  using Result = decltype(work(std::size_t{}));
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };
  // Shared with the pool's tasks, of which one may begin only after the run is over.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Slot> results;
    std::size_t next = 0;      // the next job to start
    std::size_t reported = 0;  // jobs handed to `report`
    std::size_t running = 0;   // jobs begun and not yet done
    bool stop = false;
  };
  const auto state = std::make_shared<State>();
  state->results.resize(count);
  const std::size_t ahead = 4 * static_cast<std::size_t>(std::max(threads, 1));
  const auto startable = [ahead, count](const State& s) {
    return s.next < count && s.next < s.reported + ahead;
  };
  // Job `next`, run with the lock let go.
  const auto runNext = [&work](State& s, std::unique_lock<std::mutex>& lock) {
    const std::size_t i = s.next++;
    ++s.running;
    lock.unlock();
    Slot slot;
    try {
      slot.result.emplace(work(i));
    } catch (...) {
      slot.error = std::current_exception();
    }
    lock.lock();
    s.results[i] = std::move(slot);
    --s.running;
    s.changed.notify_all();
  };

  // Qt's threads, not std::thread: Qt sets up and frees its per-thread data (the font engines
  // a picture's text needs) for threads it started, which MinGW's runtime does not do soundly
  // for threads Qt only adopted. Whatever leaves this function, the tasks are told to stop and
  // the jobs begun are waited for (they use `work`) before the pool is.
  struct Pool {
    std::shared_ptr<State> state;
    std::unique_ptr<QThreadPool> threads = std::make_unique<QThreadPool>();
    ~Pool() {
      {
        std::unique_lock lock(state->mutex);
        state->stop = true;
        state->changed.notify_all();
        state->changed.wait(lock, [this] { return state->running == 0; });
      }
      if (!threads->waitForDone(kPoolEndMilliseconds)) (void)threads.release();
    }
  } pool{state};
  const int workers = static_cast<int>(std::min<std::size_t>(std::size_t(std::max(threads, 1)), count)) - 1;
  pool.threads->setMaxThreadCount(std::max(workers, 1));
  for (int t = 0; t < workers; ++t) {
    pool.threads->start([state, startable, runNext] {
      UseWholeX87Precision();
      std::unique_lock lock(state->mutex);
      for (;;) {
        state->changed.wait(
            lock, [&] { return state->stop || state->next >= state->results.size() || startable(*state); });
        if (state->stop || !startable(*state)) return;
        runNext(*state, lock);
      }
    });
  }

  std::unique_lock lock(state->mutex);
  while (state->reported < count) {
    Slot& slot = state->results[state->reported];
    if (!slot.result && !slot.error) {
      if (startable(*state)) {
        // Waiting, this thread runs a job too, at the precision the workers have.
        const unsigned short control = UseWholeX87Precision();
        runNext(*state, lock);
        RestoreX87Control(control);
      } else {
        state->changed.wait(lock);
      }
      continue;
    }
    if (slot.error) std::rethrow_exception(slot.error);
    Result result = std::move(*slot.result);
    slot.result.reset();
    const std::size_t i = state->reported++;
    state->changed.notify_all();
    lock.unlock();
    report(i, result);
    lock.lock();
  }
}

}  // namespace tavorin
