// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/worksheet.h"

#include "base/input_files.h"
#include "base/system_path.h"
#include "chart/chart_error.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_names.h"
#include "lesson/beyond_axes.h"
#include "lesson/chart_cells.h"
#include "lesson/lesson_text.h"
#include "pictures/picture_file.h"
#include "platform/safe_save.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>

namespace tavorin {

namespace {

constexpr int kLetterCount = 26;
constexpr double kMillimetresPerInch = 25.4;
// The key's text: 12 points, lines half as far apart again, from 20 mm off the paper's edges.
constexpr double kKeyPoints = 12;
constexpr double kKeyLineFactor = 1.5;
constexpr double kKeyMarginMm = 20;
// The answers' text: 10 points, each chart a block of its heading, its type and its figures in
// two columns, temperatures left and precipitation right.
constexpr double kAnswerPoints = 10;
constexpr int kAnswerFigureRows = 4;
constexpr double kAnswerBlockGap = 0.6;  // lines between two charts' blocks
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

// The text of the key's and the answers' pages, in the key's font at `points`, from 20 mm off
// the paper's edges.
class TextPage final {
 public:
  TextPage(QPainter& painter, QPagedPaintDevice& device, double points)
      : m_painter(painter), m_device(device), m_sheet(SheetOf(device)) {
    m_font = ChartQFont(ChartFont::Label);
    m_font.setStyleStrategy(QFont::PreferDefault);
    m_font.setPixelSize(qRound(points * m_sheet.dpi / 72));
    m_bold = m_font;
    m_bold.setBold(true);
    m_line = m_font.pixelSize() * kKeyLineFactor;
    m_left = m_sheet.PixelsOf(kKeyMarginMm) - m_sheet.origin.x();
    m_right = m_sheet.paper.width() - m_sheet.PixelsOf(kKeyMarginMm) - m_sheet.origin.x();
    m_top = m_sheet.PixelsOf(kKeyMarginMm) - m_sheet.origin.y();
    m_bottom = m_sheet.paper.height() - m_sheet.PixelsOf(kKeyMarginMm) - m_sheet.origin.y();
    m_y = m_top;
    m_painter.setPen(Qt::black);
  }

  double Left() const { return m_left; }
  double Width() const { return m_right - m_left; }
  // Where the place stands after a letter.
  double PlaceLeft() const { return m_left + m_font.pixelSize() * 3; }

  // Room for `lines` more lines, on a new page where this one has not.
  void Reserve(double lines) {
    if (m_y + lines * m_line <= m_bottom) return;
    m_device.newPage();
    m_y = m_top;
  }
  void Skip(double lines) { m_y += lines * m_line; }
  void NextLine() { m_y += m_line; }

  // `text` at `x` on the current line, cut to `width`: a caption of millions of characters
  // is never laid out whole.
  void Write(double x, const QString& text, double width, bool bold = false) {
    const QFont& font = bold ? m_bold : m_font;
    m_painter.setFont(font);
    const QFontMetricsF metrics(font, &m_device);
    m_painter.drawText(QPointF(x, m_y),
                       metrics.elidedText(text.left(kKeyPlaceCharacters), Qt::ElideRight, width));
  }

 private:
  QPainter& m_painter;
  QPagedPaintDevice& m_device;
  Sheet m_sheet;
  QFont m_font, m_bold;
  double m_line = 0, m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_y = 0;
};

void DrawKey(QPainter& painter, QPagedPaintDevice& device, const Worksheet& worksheet) {
  TextPage page(painter, device, kKeyPoints);
  page.NextLine();
  page.Write(page.Left(), QStringLiteral("Kateri kraj je pod katero črko"), page.Width(), true);
  page.NextLine();
  for (std::size_t i = 0; i < worksheet.charts.size(); ++i) {
    page.Reserve(1);
    page.NextLine();
    page.Write(page.Left(), WorksheetLetter(int(i)), page.PlaceLeft() - page.Left());
    page.Write(page.PlaceLeft(), worksheet.charts[i].place, page.Left() + page.Width() - page.PlaceLeft());
  }
}

// Each chart's place (after its letter, with letters), climate type and figures as the
// window's panel names them; a chart's block is never split between pages.
void DrawAnswers(QPainter& painter, QPagedPaintDevice& device, const Worksheet& worksheet, bool letters) {
  TextPage page(painter, device, kAnswerPoints);
  page.NextLine();
  page.Write(page.Left(), QStringLiteral("Rešitve: kraji, podnebni tipi in letni podatki"), page.Width(),
             true);
  page.NextLine();
  const double column = page.Width() / 2;
  for (std::size_t i = 0; i < worksheet.charts.size(); ++i) {
    const LessonFigures figures = ComputeFigures(worksheet.charts[i].state);
    const std::vector<FigureLine> lines = FigureLines(figures);
    page.Reserve(kAnswerBlockGap + 2 + kAnswerFigureRows);
    page.Skip(kAnswerBlockGap);
    page.NextLine();
    const double placeLeft = letters ? page.PlaceLeft() : page.Left();
    if (letters) page.Write(page.Left(), WorksheetLetter(int(i)), placeLeft - page.Left(), true);
    page.Write(placeLeft, worksheet.charts[i].place, page.Left() + page.Width() - placeLeft, true);
    page.NextLine();
    QString type = QStringLiteral("Podnebni tip: ") + TypeCode(figures);
    if (figures.type) type += QStringLiteral(" – ") + TypeMeaning(figures);
    page.Write(placeLeft, type, page.Left() + page.Width() - placeLeft);
    // Temperatures left, precipitation right, as FigureLines orders them.
    const std::size_t left[] = {0, 2, 3, 4}, right[] = {1, 5, 6};
    for (int row = 0; row < kAnswerFigureRows; ++row) {
      page.NextLine();
      const FigureLine& l = lines[left[row]];
      page.Write(placeLeft, l.label + QStringLiteral(": ") + l.value, column - (placeLeft - page.Left()));
      if (row < int(std::size(right))) {
        const FigureLine& r = lines[right[row]];
        page.Write(page.Left() + column, r.label + QStringLiteral(": ") + r.value, column);
      }
    }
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

SharedScale SharedWorksheetScale(const Worksheet& worksheet) {
  for (int mode = FirstScaleMode; mode <= LastScaleMode; ++mode) {
    const ScaleParams params = *PresetParams(mode);
    if (std::all_of(worksheet.charts.begin(), worksheet.charts.end(), [&](const Worksheet::Chart& chart) {
          return OffChartValues(ReadCells(chart.state), params).empty();
        }))
      return {mode, {}};
  }
  SharedScale widest;
  const ScaleParams params = *PresetParams(widest.preset);
  for (const Worksheet::Chart& chart : worksheet.charts)
    if (!OffChartValues(ReadCells(chart.state), params).empty()) widest.unheld << chart.file;
  return widest;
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
      chart.file = file;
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
  const std::optional<int> shared =
      plan.sameScale ? std::optional<int>(SharedWorksheetScale(worksheet).preset) : std::nullopt;
  for (std::size_t i = 0; i < worksheet.charts.size(); ++i) {
    const int onPage = int(i % std::size_t(plan.perPage));
    const int row = onPage / columns, column = onPage % columns;
    if (i > 0 && onPage == 0) device.newPage();
    ChartState state = worksheet.charts[i].state;
    if (plan.letters) state.caption = WorksheetLetter(int(i));
    if (shared) {
      state.ScaleMode = *shared;
      ApplyScaleMode(*shared, state.params);
    }
    painter.save();
    painter.translate(cell.width() * column + (cell.width() - chart.width()) / 2 - sheet.origin.x(),
                      cell.height() * row + (cell.height() - chart.height()) / 2 - sheet.origin.y());
    painter.scale(chartPixel, chartPixel);
    DrawVectorChart(painter, state, size);
    painter.restore();
  }
  if (plan.answers) {
    device.newPage();
    DrawAnswers(painter, device, worksheet, plan.letters);
  } else if (plan.letters) {
    device.newPage();
    DrawKey(painter, device, worksheet);
  }
  if (!painter.end())
    return Error{QStringLiteral("Tiskanje se ni končalo; delovni list morda ni natisnjen.")};
  return {};
}

}  // namespace tavorin
