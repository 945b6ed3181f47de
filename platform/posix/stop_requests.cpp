// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stop_requests.h"

#include "platform/posix/posix_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace tavorin::platform {

namespace {

constexpr std::array<int, 3> kStopSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_request = 0;
// The self-pipe: [0] read by an event loop, [1] written by the handler.
std::atomic<int> g_readEnd{-1};
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void OnStopRequest(int signal) {
  const int saved = errno;
  if (g_request == 0) g_request = signal;
  const int fd = g_writeEnd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already says that a request came.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = saved;
}

bool CloseOnExecNonBlocking(int fd) {
  const int descriptorFlags = fcntl(fd, F_GETFD);
  const int statusFlags = fcntl(fd, F_GETFL);
  return descriptorFlags >= 0 && statusFlags >= 0 && fcntl(fd, F_SETFD, descriptorFlags | FD_CLOEXEC) == 0 &&
         fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0;
}

Result<> Catch() {
  // pipe2 is not on every system this builds for; nothing runs another program meanwhile.
  int ends[2];
  if (pipe(ends) != 0) return posix::LastFailure();
  if (!CloseOnExecNonBlocking(ends[0]) || !CloseOnExecNonBlocking(ends[1])) {
    const Failure failure = posix::LastFailure();
    close(ends[0]);
    close(ends[1]);
    return failure;
  }
  g_readEnd = ends[0];
  g_writeEnd = ends[1];

  struct sigaction action {};
  action.sa_handler = OnStopRequest;
  // Writes under way go on; the program looks at the request between its steps.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kStopSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0) return posix::LastFailure();
    if (before.sa_handler == SIG_IGN) continue;
    if (sigaction(signal, &action, nullptr) != 0) return posix::LastFailure();
  }
  return {};
}

// The deferral of StopsDeferred: how many live, and the actions they took the place of.
std::mutex g_deferMutex;
int g_deferring = 0;
std::array<struct sigaction, kStopSignals.size()> g_deferredActions{};
std::array<bool, kStopSignals.size()> g_replaced{};
volatile std::sig_atomic_t g_deferred = 0;
// This thread's: how deep its deferrals nest, and its mask before the outermost.
thread_local int t_deferring = 0;
thread_local sigset_t t_maskBefore;

void OnDeferredStop(int signal) {
  if (g_deferred == 0) g_deferred = signal;
}

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

StopsDeferred::StopsDeferred() {
  const sigset_t stops = StopSet();
  // This thread's at once; another thread's would end the process, hence the handler.
  if (t_deferring++ == 0) pthread_sigmask(SIG_BLOCK, &stops, &t_maskBefore);
  const std::lock_guard lock(g_deferMutex);
  if (g_deferring++ > 0) return;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    g_replaced[i] = false;
    if (sigaction(kStopSignals[i], nullptr, &g_deferredActions[i]) != 0) continue;
    const struct sigaction& before = g_deferredActions[i];
    if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) continue;
    struct sigaction deferring {};
    deferring.sa_handler = OnDeferredStop;
    deferring.sa_flags = SA_RESTART;
    deferring.sa_mask = stops;
    g_replaced[i] = sigaction(kStopSignals[i], &deferring, nullptr) == 0;
  }
}

StopsDeferred::~StopsDeferred() {
  int deferred = 0;
  {
    const std::lock_guard lock(g_deferMutex);
    if (--g_deferring == 0) {
      for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        // Unless the program set its own meanwhile.
        struct sigaction now {};
        if (g_replaced[i] && sigaction(kStopSignals[i], nullptr, &now) == 0 &&
            now.sa_handler == OnDeferredStop)
          sigaction(kStopSignals[i], &g_deferredActions[i], nullptr);
      }
      deferred = g_deferred;
      g_deferred = 0;
    }
  }
  if (--t_deferring == 0) pthread_sigmask(SIG_SETMASK, &t_maskBefore, nullptr);
  // What came meanwhile, now with the action it would have had.
  if (deferred != 0) raise(deferred);
}

Result<> CatchStopRequests() {
  // Once, whoever asks first; a static's start is safe against threads.
  static const Result<> result = Catch();
  return result;
}

int StopRequested() { return g_request; }

int StopRequestDescriptor() { return g_readEnd.load(); }

void EndAsRequested(int request) {
  if (request > 0 && request < NSIG) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(request, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, request);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(request);
  }
  _exit(128 + request);
}

void IgnoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
#endif
}

}  // namespace tavorin::platform
