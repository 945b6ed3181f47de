// SPDX-License-Identifier: GPL-3.0-or-later
// Printing: the chart on a page at its true size, centred, read back with poppler.

#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "pictures/picture_file.h"
#include "test_support.h"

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

TEST_P(Print, PageHoldsTheChartAtItsTrueSizeInTheMiddle) {
  const PrintCase& c = GetParam();
  ChartState state;
  ASSERT_TRUE(LoadChartFile(TestDataPath(QStringLiteral("golden/ljubljana.tvr")), state));
  const QString pdf = m_dir.filePath(QStringLiteral("print.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(c.paper));
    printer.setPageOrientation(c.orientation);
    printer.setPageMargins(c.margins, QPageLayout::Millimeter);
    ASSERT_TRUE(PrintChart(state, c.height, printer));
  }

  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info;

  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(kReadDpi), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), pdf, m_dir.filePath(QStringLiteral("page"))});
  const QImage page(m_dir.filePath(QStringLiteral("page.png")));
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
