// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/worksheet.h"

#include "chart/chart_error.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/system_path.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_names.h"
#include "lesson/beyond_axes.h"
#include "lesson/lesson_text.h"
#include "pictures/export_command.h"
#include "pictures/picture_file.h"
#include "platform/safe_save.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>

namespace tavorin {

namespace {

const QString kWorksheetOption = QStringLiteral("worksheet");
const QString kPerPageOption = QStringLiteral("per-page");
const QString kLettersOption = QStringLiteral("letters");
const QString kSameScaleOption = QStringLiteral("same-scale");
const QString kAnswersOption = QStringLiteral("answers");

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
          return OffChartValues(chart.state, params).empty();
        }))
      return {mode, {}};
  }
  SharedScale widest;
  const ScaleParams params = *PresetParams(widest.preset);
  for (const Worksheet::Chart& chart : worksheet.charts)
    if (!OffChartValues(chart.state, params).empty()) widest.unheld << chart.file;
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
    if (i > 0 && onPage == 0) device.newPage();
    ChartState state = worksheet.charts[i].state;
    if (plan.letters) state.caption = WorksheetLetter(int(i));
    if (shared) {
      state.ScaleMode = *shared;
      ApplyScaleMode(*shared, state.params);
    }
    painter.save();
    painter.translate(
        cell.width() * (onPage % columns) + (cell.width() - chart.width()) / 2 - sheet.origin.x(),
        cell.height() * (onPage / columns) + (cell.height() - chart.height()) / 2 - sheet.origin.y());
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

void AddWorksheetOptions(QCommandLineParser& parser) {
  parser.addOptions({
      QCommandLineOption(
          kWorksheetOption,
          QStringLiteral("Delovni list: tavorini v pravi velikosti na straneh A4 v datoteki PDF LIST."),
          QStringLiteral("LIST")),
      QCommandLineOption(kPerPageOption,
                         QStringLiteral("Tavorinov na stran delovnega lista: 2, 4 ali 6 (privzeto %1).")
                             .arg(DefaultWorksheetPerPage),
                         QStringLiteral("N"), QString::number(DefaultWorksheetPerPage)),
      QCommandLineOption(kLettersOption, QStringLiteral("Na delovnem listu črke A, B, C ... namesto napisov; "
                                                        "zadnja stran pove, katera črka je kateri kraj.")),
      QCommandLineOption(kSameScaleOption,
                         QStringLiteral("Vsi tavorini delovnega lista v isti nastavitvi osi: prvi, ki zajame "
                                        "vse njihove vrednosti (sicer v »%1«).")
                             .arg(PresetName(LastScaleMode))),
      QCommandLineOption(kAnswersOption, QStringLiteral("Za tavorini še rešitve: kraj vsakega tavorina (s "
                                                        "--letters ob njegovi črki), podnebni tip in letni "
                                                        "podatki.")),
  });
}

bool IsWorksheetCall(const QCommandLineParser& parser) { return parser.isSet(kWorksheetOption); }

QString WorksheetOnlyOption(const QCommandLineParser& parser) {
  for (const QString& option : {kPerPageOption, kLettersOption, kSameScaleOption, kAnswersOption})
    if (parser.isSet(option)) return QStringLiteral("--") + option;
  return {};
}

int RunWorksheet(const QCommandLineParser& parser, const QHash<QString, QString>& undecodable) {
  const auto fail = [](const QString& message) {
    PrintMessage(message);
    return 2;
  };
  const QString output = parser.value(kWorksheetOption);
  WorksheetPlan plan;
  plan.letters = parser.isSet(kLettersOption);
  plan.sameScale = parser.isSet(kSameScaleOption);
  plan.answers = parser.isSet(kAnswersOption);
  plan.files = parser.positionalArguments();
  bool ok = false;
  plan.perPage = parser.value(kPerPageOption).toInt(&ok);
  if (!ok || !IsWorksheetPerPage(plan.perPage))
    return fail(QStringLiteral("tavorinov na stran »%1« ni 2, 4 ali 6.").arg(parser.value(kPerPageOption)));
  if (PictureFormatFor(output) != PictureFormat::Pdf)
    return fail(
        QStringLiteral("delovni list gre v datoteko .pdf, ne v »%1«.").arg(QDir::toNativeSeparators(output)));
  if (plan.files.isEmpty()) return fail(QStringLiteral("manjka datoteka .tvr."));
  if (const auto bad = undecodable.constFind(output); bad != undecodable.cend()) return fail(*bad + u'.');
  // An input under any name (the same path, a symbolic or a hard link), or by its name where
  // it is not there yet.
  const RunInputs inputs(plan.files);
  QString input = inputs.InputAt(output);
  const QString outputPath = QFileInfo(output).absoluteFilePath();
  for (const QString& file : plan.files) {
    if (input.isEmpty() && QFileInfo(file).absoluteFilePath() == outputPath) input = file;
  }
  if (!input.isEmpty())
    return fail(QStringLiteral("delovni list bi zamenjal vhodno datoteko »%1«.")
                    .arg(QDir::toNativeSeparators(input)));

  const Worksheet worksheet = LoadWorksheet(plan.files, undecodable);
  for (const QString& error : worksheet.errors) PrintMessage(error);
  // Drawn all the same, as the chart draws a value beyond its own axes; but said.
  if (plan.sameScale) {
    for (const QString& file : SharedWorksheetScale(worksheet).unheld)
      PrintMessage(QStringLiteral("vrednosti tavorina »%1« ležijo zunaj osi tudi v »%2«.")
                       .arg(QDir::toNativeSeparators(file), PresetName(LastScaleMode)));
  }
  // Drawn whole in memory first: a failure leaves an old file as it was.
  QByteArray bytes;
  try {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(PrintDotsPerInch);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("Delovni list"));
    pdf.setCreator(QStringLiteral("Tavorin"));
    if (const Expected<> printed = PrintWorksheet(worksheet, plan, pdf); !printed) {
      PrintMessage(CannotWritePictureMessage(output, printed.Reason()));
      return 1;
    }
  } catch (const std::bad_alloc&) {
    PrintMessage(CannotWritePictureMessage(output, QStringLiteral("ni dovolj pomnilnika")));
    return 1;
  }
  const platform::Result<std::filesystem::path> name = SystemPath(output);
  const platform::Result<> written =
      name ? platform::WriteFileSafely(*name, AsBytes(bytes), nullptr, inputs.Kept())
           : platform::Result<>(platform::Failure{name.Reason()});
  if (!written) {
    PrintMessage(CannotWritePictureMessage(output, ReasonText(written.Reason())));
    return 1;
  }
  return worksheet.errors.isEmpty() ? 0 : 1;
}

}  // namespace tavorin
