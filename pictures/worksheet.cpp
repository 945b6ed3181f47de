// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/worksheet.h"

#include "chart/chart_error.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "base/system_path.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_names.h"
#include "base/input_files.h"
#include "pictures/picture_file.h"
#include "platform/safe_save.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <new>

namespace tavorin {

namespace {

constexpr int kLetterCount = 26;
constexpr double kMillimetresPerInch = 25.4;
// The key's text: 12 points, lines half as far apart again, from 20 mm off the paper's edges.
constexpr double kKeyPoints = 12;
constexpr double kKeyLineFactor = 1.5;
constexpr double kKeyMarginMm = 20;
// What the charts of one worksheet may hold in memory, as a batch's pictures may.
constexpr qint64 kWorksheetChartBytes = qint64{512} << 20;
// More characters than a key's line holds at its narrowest: the rest is never measured.
constexpr qsizetype kKeyPlaceCharacters = 400;

// Paper and printable area in device pixels, the painter's origin at the printable area's
// corner as a printer has it.
struct Sheet {
  QRectF paper;
  QPointF origin;
  double dpi = 0;
  double PixelsOf(double millimetres) const { return millimetres * dpi / kMillimetresPerInch; }
};

Sheet SheetOf(QPagedPaintDevice& device) {
  const QPageLayout layout = device.pageLayout();
  Sheet sheet;
  sheet.dpi = device.logicalDpiX();
  sheet.paper = layout.fullRectPixels(device.logicalDpiX());
  sheet.origin = layout.paintRectPixels(device.logicalDpiX()).topLeft();
  return sheet;
}

void DrawKey(QPainter& painter, QPagedPaintDevice& device, const Worksheet& worksheet) {
  const Sheet sheet = SheetOf(device);
  QFont font = ChartQFont(ChartFont::Label);
  font.setStyleStrategy(QFont::PreferDefault);
  font.setPixelSize(qRound(kKeyPoints * sheet.dpi / 72));
  const double line = font.pixelSize() * kKeyLineFactor;
  const double left = sheet.PixelsOf(kKeyMarginMm) - sheet.origin.x();
  const double top = sheet.PixelsOf(kKeyMarginMm) - sheet.origin.y();
  const double bottom = sheet.paper.height() - sheet.PixelsOf(kKeyMarginMm) - sheet.origin.y();
  QFont bold = font;
  bold.setBold(true);
  painter.setPen(Qt::black);
  painter.setFont(bold);
  double y = top + line;
  painter.drawText(QPointF(left, y), QStringLiteral("Kateri kraj je pod katero črko"));
  y += line;
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  const double placeLeft = left + font.pixelSize() * 3;
  const double placeWidth = sheet.paper.width() - sheet.PixelsOf(kKeyMarginMm) - sheet.origin.x() - placeLeft;
  for (std::size_t i = 0; i < worksheet.charts.size(); ++i) {
    if (y + line > bottom) {
      device.newPage();
      y = top;
    }
    y += line;
    painter.drawText(QPointF(left, y), WorksheetLetter(int(i)));
    // What fits on the line: a caption of millions of characters is never laid out whole.
    const QString place =
        metrics.elidedText(worksheet.charts[i].place.left(kKeyPlaceCharacters), Qt::ElideRight, placeWidth);
    painter.drawText(QPointF(placeLeft, y), place);
  }
}

}  // namespace

bool IsWorksheetPerPage(int perPage) { return perPage == 2 || perPage == 4 || perPage == 6; }

QString WorksheetLetter(int index) {
  QString letters;
  // Bijective base 26: after "Z" comes "AA".
  for (int n = index + 1; n > 0; n = (n - 1) / kLetterCount)
    letters.prepend(QChar(u'A' + (n - 1) % kLetterCount));
  return letters;
}

Worksheet LoadWorksheet(const QStringList& files, const QHash<QString, QString>& undecodable) {
  Worksheet worksheet;
  qint64 held = 0;  // bytes the charts' texts take in memory
  for (const QString& file : files) {
    if (const auto bad = undecodable.constFind(file); bad != undecodable.cend()) {
      worksheet.errors << QStringLiteral("%1: %2.").arg(file, *bad);
      continue;
    }
    // Weighed before it is read: its texts take no more than two bytes a byte of the file.
    const qint64 size = std::min(FileSizeOf(file).value_or(0), kWorksheetChartBytes);
    if (held + 2 * size > kWorksheetChartBytes) {
      worksheet.errors << QStringLiteral(
                              "Tavorina »%1« ni mogoče dodati na delovni list: tavorini bi zasedli več "
                              "kot %2 MB pomnilnika.")
                              .arg(QDir::toNativeSeparators(file))
                              .arg(kWorksheetChartBytes >> 20);
      continue;
    }
    // Memory that runs out for one chart leaves that chart out, not the worksheet.
    try {
      Worksheet::Chart chart;
      if (const LoadResult loaded = LoadChartFile(file, chart.state); !loaded) {
        worksheet.errors << loaded.Reason();
        continue;
      }
      // A value the chart cannot place is found before anything reaches the page.
      try {
        QImage probe;
        DrawChart(chart.state, QSize(ChartImageWidth, DefaultChartImageHeight), probe);
      } catch (const ChartFloatError& floatError) {
        worksheet.errors << QStringLiteral("%1: %2").arg(file, floatError.message());
        continue;
      }
      chart.place = chart.state.caption.isEmpty() ? QFileInfo(file).completeBaseName() : chart.state.caption;
      held += 2 * size;
      worksheet.charts.push_back(std::move(chart));
    } catch (const std::bad_alloc&) {
      worksheet.errors << QStringLiteral("Tavorina »%1« ni mogoče narisati: ni dovolj pomnilnika.")
                              .arg(QDir::toNativeSeparators(file));
    }
  }
  return worksheet;
}

Expected<> PrintWorksheet(const Worksheet& worksheet, const WorksheetPlan& plan, QPagedPaintDevice& device) {
  if (worksheet.charts.empty()) return Error{QStringLiteral("delovni list nima nobenega tavorina.")};
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageOrientation(QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&device))
    return Error{QStringLiteral("Tiskalnik se ni odzval; delovni list ni natisnjen.")};
  const Sheet sheet = SheetOf(device);
  const int columns = plan.perPage == 2 ? 1 : 2;
  const int rows = plan.perPage / columns;
  const QSize size(ChartImageWidth, DefaultChartImageHeight);
  const double chartPixel = sheet.dpi / ChartDotsPerInch;
  const QSizeF chart(size.width() * chartPixel, size.height() * chartPixel);
  const QSizeF cell(sheet.paper.width() / columns, sheet.paper.height() / rows);
  for (std::size_t i = 0; i < worksheet.charts.size(); ++i) {
    const int onPage = int(i % std::size_t(plan.perPage));
    const int row = onPage / columns, column = onPage % columns;
    if (i > 0 && onPage == 0) device.newPage();
    ChartState state = worksheet.charts[i].state;
    if (plan.letters) state.caption = WorksheetLetter(int(i));
    painter.save();
    painter.translate(cell.width() * column + (cell.width() - chart.width()) / 2 - sheet.origin.x(),
                      cell.height() * row + (cell.height() - chart.height()) / 2 - sheet.origin.y());
    painter.scale(chartPixel, chartPixel);
    DrawVectorChart(painter, state, size);
    painter.restore();
  }
  if (plan.letters) {
    device.newPage();
    DrawKey(painter, device, worksheet);
  }
  if (!painter.end())
    return Error{QStringLiteral("Tiskanje se ni končalo; delovni list morda ni natisnjen.")};
  return {};
}

}  // namespace tavorin
