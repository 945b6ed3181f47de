// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart_printer.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tavorin {

void PreviewPrinter::Print(const PrintFunction& print) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, m_parent);
  dialog.setWindowTitle(QStringLiteral("Natisni tavorin"));
  // The preview draws the page as often as it needs; printing from it draws it once more.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    if (target) print(*target);
  });
  dialog.exec();
}

}  // namespace tavorin
