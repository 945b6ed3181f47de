// SPDX-License-Identifier: GPL-3.0-or-later
// The copied chart in a word processor: LibreOffice Writer pastes it from the real program's
// clipboard and exports the document to PDF; the PDF holds the chart at its true size, sharp.

#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "pictures/picture_file.h"
#include "test_support.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace tavorin {
namespace {

// The density at which pdftoppm reads the PDF's page back into pixels.
constexpr int kReadDpi = 300;
constexpr double kMillimetresPerInch = 25.4;

// Runs a tool and records, without stopping the test, a timeout or a nonzero exit. The streamed
// output is read only when the exit check fails, so on success standard output is still unread for
// the return.
QString RunTool(const QString& program, const QStringList& arguments, int seconds = 60) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(seconds * 1000)) << program;
  EXPECT_EQ(process.exitCode(), 0) << program << ": "
                                   << QString::fromLocal8Bit(process.readAllStandardOutput())
                                   << QString::fromLocal8Bit(process.readAllStandardError());
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

TEST(WriterPaste, ThePastedChartIsTrueSizeAndSharpInWritersPdf) {
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
    GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh writer installs it)";
  QTemporaryDir dir;
  const QString chart = QStringLiteral(TAVORIN_EXAMPLES "/Ljubljana.tvr");
  const QString pdf = dir.filePath(QStringLiteral("paste.pdf"));
  // The script gets 240 seconds to drive the program and Writer and to write the PDF.
  RunTool(QStringLiteral("bash"),
          {QStringLiteral(TAVORIN_WRITER_SCRIPT), QStringLiteral(TAVORIN_BINARY), chart, pdf}, 240);
  ASSERT_TRUE(QFile::exists(pdf));

  // One picture, as wide on paper as the chart on a 96-dpi screen.
  const QStringList images =
      RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
  // pdfimages -list prints two header lines and then one line per image, so three lines means
  // exactly one image.
  ASSERT_EQ(images.size(), 3) << images.join(u'\n').toStdString();
  const QStringList fields = images[2].split(u' ', Qt::SkipEmptyParts);
  ASSERT_GE(fields.size(), 14);
  // In pdfimages -list columns, field 3 is the width, field 4 the height and field 12 the x-ppi,
  // which is why at least 14 fields are required.
  const int width = fields[3].toInt(), height = fields[4].toInt();
  const double ppi = fields[12].toDouble();
  // The width on paper in millimetres is pixels / ppi × 25.4. For example, 1200 pixels at 300 ppi
  // gives 101.6 mm, and it must be within half a millimetre of the chart's width at its own dots
  // per inch.
  EXPECT_NEAR(width / ppi * kMillimetresPerInch, ChartImageWidth * kMillimetresPerInch / ChartDotsPerInch,
              0.5)
      << width << " pixels at " << ppi << " ppi";

  // Its page at 300 dpi against the picture four times larger, brought to that density.
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(kReadDpi), QStringLiteral("-gray"),
           QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
  const QImage page(dir.filePath(QStringLiteral("page.pgm")));
  ASSERT_FALSE(page.isNull());
  ChartState state;
  ASSERT_TRUE(LoadChartFile(chart, state));
  // The height comes from the pasted picture's aspect ratio, taken to ChartImageWidth, so that the
  // drawn chart has the same shape.
  const int chartHeight = qRound(double(height) * ChartImageWidth / width);
  QImage large;
  DrawChart(state, QSize(ChartImageWidth, chartHeight), large, DefaultPrintScale);
  // The factor that brings the large picture down to the page's density. For example, at 96 dots
  // per inch and a scale of 4, that is 300 / 384 = 0.78125.
  const double toPage = double(kReadDpi) / (ChartDotsPerInch * DefaultPrintScale);
  const QImage expected =
      large.scaled(large.size() * toPage, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QRect expectedInk = DarkBounds(expected), pageInk = DarkBounds(page);
  ASSERT_FALSE(pageInk.isEmpty());
  // The dark areas may differ by three pixels in width and height, allowing for rounding at both
  // edges after scaling.
  EXPECT_NEAR(pageInk.width(), expectedInk.width(), 3);
  EXPECT_NEAR(pageInk.height(), expectedInk.height(), 3);
  // Where the ink begins, to the nearest of the pixels around it: either rounds a fraction.
  const auto differing = [&](QPoint offset) {
    int count = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        const QPoint onPage = QPoint(x, y) + offset;
        const bool dark = page.rect().contains(onPage) && IsDark(page.pixel(onPage));
        if (dark != IsDark(expected.pixel(x, y))) ++count;
      }
    }
    return count;
  };
  // Starting from the largest possible count, the nine offsets around the one that aligns the two
  // ink corners are tried, and the smallest count is kept.
  int differ = expected.width() * expected.height();
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx)
      differ = std::min(differ, differing(pageInk.topLeft() - expectedInk.topLeft() + QPoint(dx, dy)));
  }
  const int pixels = expected.width() * expected.height();
  std::printf("pasted: %d x %d pixels at %g ppi, %.2f mm wide; %d of %d pixels differ at %d dpi\n", width,
              height, ppi, width / ppi * kMillimetresPerInch, differ, pixels, kReadDpi);
  // At most one pixel in fifty may differ. For a 1000 × 500 picture, that is 10000 pixels.
  EXPECT_LE(differ, pixels / 50) << differ << " of " << pixels << " pixels differ";
}

}  // namespace
}  // namespace tavorin
