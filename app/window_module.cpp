// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart_clipboard.h"
#include "app/main_window.h"
#include "app/window_dialogs.h"
#include "app/window_entry.h"
#include "document/chart_document.h"

#include <QApplication>

namespace {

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
  form.show();
  return QApplication::exec();
}

constexpr tavorin::WindowEntry kEntry{MakeApplication, Run};

}  // namespace

extern "C" Q_DECL_EXPORT const tavorin::WindowEntry* tavorin_window_entry() { return &kEntry; }
