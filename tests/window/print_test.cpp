// SPDX-License-Identifier: GPL-3.0-or-later
// Printing: the chart on a page at its true size, centred, read back with poppler.

#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "pictures/picture_file.h"
#include "test_support.h"
#include "window/chart_printer.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

constexpr int kReadDpi = 192;  // the printed page read back at twice the chart's density

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(30'000)) << program;
  EXPECT_EQ(process.exitCode(), 0) << program << ": "
                                   << QString::fromLocal8Bit(process.readAllStandardError());
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

struct PrintCase {
  const char* name;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  QMarginsF margins;  // millimetres
  int height;
};

class Print : public ::testing::TestWithParam<PrintCase> {
 protected:
  QTemporaryDir m_dir;
};

// The case's chart printed to the PDF file `pdf`: by Qt itself, or through the window's
// print path, which draws in memory and writes the file through the safe write.
void PrintCaseTo(const PrintCase& c, const QString& pdf, bool throughTheSafeWrite) {
  ChartState state;
  ASSERT_TRUE(LoadChartFile(TestDataPath(QStringLiteral("golden/ljubljana.tvr")), state));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(c.paper));
  printer.setPageOrientation(c.orientation);
  printer.setPageMargins(c.margins, QPageLayout::Millimeter);
  const auto draw = [&](QPagedPaintDevice& device) { return PrintChart(state, c.height, device); };
  ASSERT_TRUE(throughTheSafeWrite ? PrintPagesOn(printer, draw) : draw(printer));
}

// One page, the chart at its true size in the middle of the paper.
void ExpectThePage(const PrintCase& c, const QString& pdf, const QTemporaryDir& dir) {
  ChartState state;
  ASSERT_TRUE(LoadChartFile(TestDataPath(QStringLiteral("golden/ljubljana.tvr")), state));
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info;

  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(kReadDpi), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
  const QImage page(dir.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(page.isNull());
  const QSizeF paper = QPageSize(c.paper).size(QPageSize::Millimeter);
  const QSizeF paperMm = c.orientation == QPageLayout::Landscape ? paper.transposed() : paper;
  EXPECT_NEAR(page.width(), paperMm.width() / 25.4 * kReadDpi, 1);

  // The same chart drawn at twice its size: its ink, moved to the middle of the page.
  QImage chart;
  DrawChart(state, QSize(ChartImageWidth, c.height), chart, 2);
  const QRect expected =
      DarkBounds(chart).translated((page.width() - chart.width()) / 2, (page.height() - chart.height()) / 2);
  const QRect printed = DarkBounds(page);
  // Within a pixel of the page's rounding; the text's outline may differ by one more.
  EXPECT_NEAR(printed.left(), expected.left(), 2) << c.name;
  EXPECT_NEAR(printed.right(), expected.right(), 2) << c.name;
  EXPECT_NEAR(printed.top(), expected.top(), 2) << c.name;
  EXPECT_NEAR(printed.bottom(), expected.bottom(), 3) << c.name;
  // The axes are 191 chart pixels apart: 50.5 mm on paper whatever the page.
  const int row = expected.top() + (expected.height()) / 2;
  int left = -1, right = -1;
  for (int x = 0; x < page.width(); ++x) {
    if (!IsDark(page.pixel(x, row))) continue;
    if (left < 0) left = x;
    right = x;
  }
  EXPECT_NEAR((right - left) * 25.4 / kReadDpi, 191 * 25.4 / 96, 0.3) << c.name;
}

TEST_P(Print, PageHoldsTheChartAtItsTrueSizeInTheMiddle) {
  const QString pdf = m_dir.filePath(QStringLiteral("print.pdf"));
  PrintCaseTo(GetParam(), pdf, false);
  ExpectThePage(GetParam(), pdf, m_dir);
}

// Printed to a file as the window prints: the page Qt would have written, with its paper,
// orientation, margins and resolution.
TEST_P(Print, ToAFileThroughTheSafeWriteTheSamePage) {
  const QString pdf = m_dir.filePath(QStringLiteral("print.pdf"));
  PrintCaseTo(GetParam(), pdf, true);
  ExpectThePage(GetParam(), pdf, m_dir);
  const QString qt = m_dir.filePath(QStringLiteral("qt.pdf"));
  PrintCaseTo(GetParam(), qt, false);
  const auto pageSize = [](const QString& file) {
    return QRegularExpression(QStringLiteral("Page size:.*\\n"))
        .match(RunTool(QStringLiteral("pdfinfo"), {file}))
        .captured();
  };
  EXPECT_FALSE(pageSize(pdf).isEmpty());
  EXPECT_EQ(pageSize(pdf), pageSize(qt));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Print,
    ::testing::Values(
        PrintCase{"A4", QPageSize::A4, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), 291},
        PrintCase{"A4UnevenMargins", QPageSize::A4, QPageLayout::Portrait, QMarginsF(30, 5, 5, 40), 291},
        PrintCase{"A5Landscape", QPageSize::A5, QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), 400},
        PrintCase{"Letter", QPageSize::Letter, QPageLayout::Portrait, QMarginsF(6, 6, 6, 6), 254}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintChart, AChartThatCannotBeDrawnPrintsNothing) {
  QTemporaryDir dir;
  ChartState state;
  state.temperatures[2] = QStringLiteral("1e400");
  const QString pdf = dir.filePath(QStringLiteral("bad.pdf"));
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  EXPECT_TRUE(PrintChart(state, DefaultChartImageHeight, printer).Reason().contains(QStringLiteral("1e400")));
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace tavorin
