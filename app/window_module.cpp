// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_entry.h"
#include "chart_file/recovery_copy.h"
#include "document/chart_document.h"
#include "platform/stop_requests.h"
#include "window/chart_clipboard.h"
#include "window/main_window.h"
#include "window/window_dialogs.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>

namespace {

// The window while it runs: Qt ends the program with exit() where the display breaks (its X11
// connection), and the chart's recovery copy is written on the way out.
tavorin::TForm1* runningForm = nullptr;

void WriteRecoveryOnExit() {
  if (runningForm) runningForm->WriteRecoveryNow();
}

// A log-out through the session manager, SIGTERM, SIGHUP and SIGINT end the program: the
// chart's recovery copy is written first.
void KeepTheChartWhenEnded(tavorin::TForm1& form) {
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &form,
                   [&form](QSessionManager&) { form.WriteRecoveryNow(); });
  if (!tavorin::platform::CatchStopRequests()) return;
  const auto end = [&form] {
    if (const int request = tavorin::platform::StopRequested()) {
      form.WriteRecoveryNow();
      tavorin::platform::EndAsRequested(request);
    }
  };
  if (const int descriptor = tavorin::platform::StopRequestDescriptor(); descriptor >= 0) {
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, &form);
    QObject::connect(notifier, &QSocketNotifier::activated, &form, end);
  } else {
    // No descriptor to wait on (Windows): the flag, looked at often enough for a person.
    auto* timer = new QTimer(&form);
    QObject::connect(timer, &QTimer::timeout, &form, end);
    timer->start(200);
  }
}

QCoreApplication* MakeApplication(int& argc, char** argv) { return new QApplication(argc, argv); }

int Run(const QStringList& arguments, const QHash<QString, QString>& undecodable) {
  tavorin::WindowDialogs dialogs;
  tavorin::SystemClipboard clipboard;
  tavorin::ChartDocument document;
  tavorin::TForm1 form(document, dialogs, clipboard);
  dialogs.SetParent(&form);
  // The first file is the chart; further ones are ignored.
  QStringList files = arguments;
  if (!files.isEmpty() && undecodable.contains(files.front())) {
    // An empty chart with no name, not a new chart under a changed one.
    form.ReportError(QStringLiteral("Datoteke ni mogoče odpreti: %1.").arg(undecodable.value(files.front())));
    files.clear();
  }
  form.FormCreate(files);
  form.KeepRecoveryCopy(tavorin::RecoveryFolder());
  KeepTheChartWhenEnded(form);
  runningForm = &form;
  static const bool hooked = std::atexit(WriteRecoveryOnExit) == 0;
  (void)hooked;
  form.show();
  form.OfferRecovery();
  const int status = QApplication::exec();
  runningForm = nullptr;
  return status;
}

constexpr tavorin::WindowEntry kEntry{MakeApplication, Run};

}  // namespace

extern "C" const tavorin::WindowEntry* tavorin_window_entry() { return &kEntry; }
