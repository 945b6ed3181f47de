// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

namespace tavorin::platform {

// Catches SIGINT, SIGTERM and SIGHUP (Windows: the console's Ctrl+C, Ctrl+Break, close,
// log-off and shut-down) from now on, so that the program can end its work cleanly; a
// request the program was started to ignore (nohup, a background job) stays ignored.
// Idempotent.
Result<> CatchStopRequests();

// The first request that arrived (its signal number; on Windows one of the numbers below),
// 0 while none did. Async-signal-safe to read.
int StopRequested();

// A descriptor that becomes readable when a request arrives (a self-pipe, close-on-exec and
// non-blocking), for an event loop's socket notifier; -1 on Windows and before
// CatchStopRequests.
int StopRequestDescriptor();

// Ends the process as the request would have: the signal's default action raised again
// (exit status 128 + `request` where that is not possible, as on Windows).
[[noreturn]] void EndAsRequested(int request);

// A file-size limit (ulimit -f) becomes an error of the write (EFBIG) instead of ending the
// process with a file half written.
void IgnoreFileSizeLimitSignal();

// While one lives, requests to stop wait (SIGINT, SIGTERM, SIGHUP; Windows: the console's
// events, up to the few seconds a closing console gives): a handler the program set gets them
// afterwards, and one that would end the process ends it once the last such object is gone,
// as the request would have. The safe save's own, for the time a file's name is in flux.
class StopsDeferred final {
 public:
  StopsDeferred();
  StopsDeferred(const StopsDeferred&) = delete;
  StopsDeferred& operator=(const StopsDeferred&) = delete;
  ~StopsDeferred();
};

// Windows' console requests, as StopRequested gives them: the C runtime's numbers where it
// has one.
inline constexpr int kConsoleInterrupt = 2;  // Ctrl+C, as SIGINT
inline constexpr int kConsoleBreak = 21;     // Ctrl+Break, as SIGBREAK
inline constexpr int kConsoleClosed = 15;    // the console closed, log-off, shut-down, as SIGTERM

}  // namespace tavorin::platform
