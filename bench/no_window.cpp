// SPDX-License-Identifier: GPL-3.0-or-later
// The window's entry for tavorin_export_alone: the program without its window, which starts an
// export as the program did while the window was a module loaded only for a window.
#include "app/window_entry.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void NoWindow() {
  std::fputs("tavorin_export_alone: no window in this build\n", stderr);
  std::exit(1);
}

QCoreApplication* MakeApplication(int&, char**) { NoWindow(); }
int Run(const QStringList&, const QHash<QString, QString>&) { NoWindow(); }

constexpr tavorin::WindowEntry kEntry{MakeApplication, Run};

}  // namespace

extern "C" const tavorin::WindowEntry* tavorin_window_entry() { return &kEntry; }
