// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stop_requests.h"

#include "platform/system_error.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace tavorin::platform {

namespace {

std::atomic<int> g_request{0};

// Set once the program ends, so that a handler holding a closing console back lets it go.
HANDLE g_ended = nullptr;

// How long a closing console, a log-off or a shut-down waits for the program to end its
// work: the system ends the process itself about five seconds after the event.
constexpr DWORD kClosingWaitMs = 4500;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  int request = 0;
  switch (event) {
    case CTRL_C_EVENT:
      request = kConsoleInterrupt;
      break;
    case CTRL_BREAK_EVENT:
      request = kConsoleBreak;
      break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      request = kConsoleClosed;
      break;
    default:
      return FALSE;
  }
  int none = 0;
  g_request.compare_exchange_strong(none, request);
  // The process ends as soon as this returns for these events: wait for the program.
  if (request == kConsoleClosed && g_ended) WaitForSingleObject(g_ended, kClosingWaitMs);
  return TRUE;
}

Result<> Catch() {
  g_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!g_ended) return Failure{ErrorReason(static_cast<int>(GetLastError()))};
  if (!SetConsoleCtrlHandler(OnConsoleEvent, TRUE))
    return Failure{ErrorReason(static_cast<int>(GetLastError()))};
  return {};
}

// The deferral of StopsDeferred: how many live, and an event set while none does.
std::mutex g_fluxMutex;
int g_inFlux = 0;
HANDLE g_settled = nullptr;

// Called before the program's own handler and the system's: holds the event back until the
// names are settled, then lets it go on to them.
BOOL WINAPI WaitForTheNames(DWORD) {
  if (g_settled) WaitForSingleObject(g_settled, kClosingWaitMs);
  return FALSE;
}

}  // namespace

StopsDeferred::StopsDeferred() {
  const std::lock_guard lock(g_fluxMutex);
  if (g_inFlux++ > 0) return;
  if (!g_settled) g_settled = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  if (g_settled) ResetEvent(g_settled);
  SetConsoleCtrlHandler(WaitForTheNames, TRUE);
}

StopsDeferred::~StopsDeferred() {
  const std::lock_guard lock(g_fluxMutex);
  if (--g_inFlux > 0) return;
  SetConsoleCtrlHandler(WaitForTheNames, FALSE);
  if (g_settled) SetEvent(g_settled);
}

Result<> CatchStopRequests() {
  // Once, whoever asks first; a static's start is safe against threads.
  static const Result<> result = Catch();
  return result;
}

int StopRequested() { return g_request.load(); }

int StopRequestDescriptor() { return -1; }

void EndAsRequested(int request) {
  if (g_ended) SetEvent(g_ended);
  ExitProcess(static_cast<UINT>(128 + request));
}

// Windows has no such signal: a write beyond a quota fails by itself.
void IgnoreFileSizeLimitSignal() {}

}  // namespace tavorin::platform
