// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>

#include <cstdlib>

namespace tavorin {

// Fonts need a GUI application; one for the whole run.
inline void EnsureApplication() {
  static QGuiApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavorin_fuzz";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

// A broken property: stop here so the fuzzer keeps the input.
[[noreturn]] inline void Broken() { std::abort(); }

}  // namespace tavorin
