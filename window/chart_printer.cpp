// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_printer.h"

#include "base/system_path.h"
#include "chart_file/file_names.h"
#include "platform/safe_save.h"
#include "platform/system.h"

#include <QBuffer>
#include <QDir>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include <memory>

namespace tavorin {

namespace {

// Whether Qt would open the printer's output file: a PDF file, or on a system whose printing
// Qt does itself (CUPS) any printer given a file. Windows' spooler writes a native printer's
// file, not Qt; a preview's pages go to the preview alone.
bool WritesFileItself(const QPrinter& printer) {
  if (printer.outputFileName().isEmpty()) return false;
  if (const QPaintEngine* engine = printer.paintEngine(); engine && engine->type() == QPaintEngine::Picture)
    return false;
  return !platform::kWindows || printer.outputFormat() == QPrinter::PdfFormat;
}

}  // namespace

void PreviewPrinter::Print(const PrintFunction& print) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, m_parent);
  dialog.setWindowTitle(QStringLiteral("Natisni tavorin"));
  // The preview draws the page as often as it needs; printing from it draws it once more.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    if (target) print(*target);
  });
  // The page's width, and never less than its own size: below it a chart pixel is less than
  // a screen pixel, and its one-pixel rules drop out. The dialog as wide as that needs,
  // where the screen has room.
  const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Inch).size() * dialog.logicalDpiX();
  if (const QScreen* screen = dialog.screen())
    dialog.resize(QSize(static_cast<int>(page.width()) + 120, static_cast<int>(page.height()) + 120)
                      .boundedTo(screen->availableGeometry().size() * 9 / 10)
                      .expandedTo(dialog.sizeHint()));
  // Once the first pages are laid out, which on some systems comes after the dialog's first
  // events: a fit before it is undone by the preview's own.
  if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
    const auto fit = [preview] {
      preview->fitToWidth();
      if (preview->zoomFactor() < 1.0) preview->setZoomFactor(1.0);
    };
    auto first = std::make_shared<QMetaObject::Connection>();
    *first = QObject::connect(preview, &QPrintPreviewWidget::previewChanged, preview, [fit, first] {
      QObject::disconnect(*first);
      fit();
    });
    QMetaObject::invokeMethod(preview, fit, Qt::QueuedConnection);
  }
  dialog.exec();
}

Expected<> PrintPagesOn(QPrinter& printer, const DrawPages& draw) {
  if (!WritesFileItself(printer)) return draw(printer);
  const QString path = printer.outputFileName();
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPdfVersion(printer.pdfVersion());
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setTitle(printer.docName());
    pdf.setCreator(printer.creator());
    if (Expected<> drawn = draw(pdf); !drawn) return drawn;
  }
  const auto failed = [&](const std::string& why) {
    return Error{QStringLiteral("Datoteke »%1« ni mogoče zapisati: %2")
                     .arg(QDir::toNativeSeparators(path), ReasonText(why))};
  };
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return failed(name.Reason());
  if (const platform::Result<> written = platform::WriteFileSafely(*name, AsBytes(bytes)); !written)
    return failed(written.Reason());
  return {};
}

}  // namespace tavorin
