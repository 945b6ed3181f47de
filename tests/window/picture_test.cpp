// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures for print: larger rasters and vector files of the same chart.

#include "chart/draw_chart.h"
#include "chart/raster_canvas.h"
#include "chart_file/chart_file.h"
#include "pictures/picture_file.h"
#include "test_support.h"
#include "window/chart_clipboard.h"

#include <QDir>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavorin {
namespace {

// EXPECT rather than ASSERT: a load failure is reported with the name, and the state that was read
// is still returned.
ChartState Example(const char* name) {
  ChartState state;
  EXPECT_TRUE(
      LoadChartFile(TestDataPath(QStringLiteral("golden/%1.tvr").arg(QLatin1StringView(name))), state))
      << name;
  return state;
}

// Passes on all but the temperature line (the 2-pixel pen), or only the line.
class LineFilter final : public ChartCanvas {
 public:
  // Wraps another canvas and forwards or drops each call, so one drawing pass yields either the
  // chart without its wide line or that line alone.
  LineFilter(ChartCanvas& canvas, bool lineOnly) : m_canvas(canvas), m_lineOnly(lineOnly) {}
  void SetPenColor(QRgb c) override { m_canvas.SetPenColor(c); }
  void SetPenWidth(int w) override {
    m_wide = w > 1;
    m_canvas.SetPenWidth(w);
  }
  void SetBrushColor(QRgb c) override { m_canvas.SetBrushColor(c); }
  void SetFont(ChartFont f) override { m_canvas.SetFont(f); }
  void TextOut(Point at, QStringView text) override {
    if (!m_lineOnly) m_canvas.TextOut(at, text);
  }
  // Widths are always forwarded, so text layout is the same in both modes.
  std::int64_t TextWidth(QStringView text) override { return m_canvas.TextWidth(text); }
  void MoveTo(Point to) override { m_canvas.MoveTo(to); }
  void LineTo(Point to) override {
    // A segment is drawn only when the pen's wideness matches the mode. For example, with lineOnly
    // true a width-2 pen draws and a width-1 pen does not. A dropped segment still moves the pen,
    // so the next kept segment starts where the drawing put it.
    if (m_wide == m_lineOnly) {
      m_canvas.LineTo(to);
    } else {
      m_canvas.MoveTo(to);
    }
  }
  void Polyline(std::span<const Point> points) override {
    // Polylines are dropped in line-only mode whatever the pen, so the line picture holds only
    // wide LineTo segments.
    if (!m_lineOnly) m_canvas.Polyline(points);
  }
  void Rectangle(Point a, Point b) override {
    if (!m_lineOnly) m_canvas.Rectangle(a, b);
  }

 private:
  ChartCanvas& m_canvas;
  bool m_lineOnly;
  // Set by the last SetPenWidth. LineTo reads it, so a width set before drawing applies until the
  // next call.
  bool m_wide = false;
};

QImage Draw(const ChartState& state, int scale, std::optional<bool> lineOnly = std::nullopt) {
  QImage picture = BlankChartImage(QSize(ChartImageWidth, DefaultChartImageHeight) * scale);
  RasterCanvas raster(picture, scale);
  // With nullopt the raster is drawn directly. With false the filter drops the wide line and keeps
  // all else.
  if (lineOnly) {
    LineFilter filter(raster, *lineOnly);
    DrawChartOn(filter, state);
  } else {
    DrawChartOn(raster, state);
  }
  return picture;
}

// A K-times larger picture back at chart size: a pixel is dark when most of its block is.
QImage Reduce(const QImage& big, int k) {
  // Integer division of the size, so a partial block at the right or bottom edge is left out.
  QImage small(big.size() / k, QImage::Format_RGB32);
  for (int y = 0; y < small.height(); ++y) {
    for (int x = 0; x < small.width(); ++x) {
      int dark = 0;
      for (int v = 0; v < k; ++v) {
        // Each dark pixel adds 1 through the bool's conversion.
        for (int u = 0; u < k; ++u) dark += IsDark(big.pixel(x * k + u, y * k + v));
      }
      // A strict majority is needed. With k = 3, 5 of 9 dark pixels gives dark (10 > 9) and 4 of 9
      // gives light (8 < 9).
      small.setPixel(x, y, 2 * dark > k * k ? 0xff000000 : 0xffffffff);
    }
  }
  return small;
}

bool DarkNear(const QImage& image, int x, int y, int distance) {
  for (int v = -distance; v <= distance; ++v) {
    for (int u = -distance; u <= distance; ++u) {
      // Searches the (2 × distance + 1) square around the point, clipped at the image's edges. A
      // distance of 1 checks 3 by 3 pixels.
      if (image.rect().contains(x + u, y + v) && IsDark(image.pixel(x + u, y + v))) return true;
    }
  }
  return false;
}

class ScaledPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(ScaledPicture, ReducedIsTheChartPictureOutsideTextAndCloseAlongTheLine) {
  const ChartState state = Example(GetParam());
  constexpr int k = 3;
  // Both pictures are drawn without the wide line, so the rest can be compared exactly outside the
  // text zones.
  const QImage reduced = Reduce(Draw(state, k, false), k);
  const QImage plain = Draw(state, 1, false);
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (InTextZone(x, y)) continue;
      ASSERT_EQ(IsDark(reduced.pixel(x, y)), IsDark(plain.pixel(x, y))) << "at " << x << "," << y;
    }
  }
  // The line alone is compared both ways within one pixel: every line pixel must have a dark
  // neighbour in the other picture.
  const QImage lineReduced = Reduce(Draw(state, k, true), k);
  const QImage line = Draw(state, 1, true);
  int dark = 0;
  for (int y = 0; y < line.height(); ++y) {
    for (int x = 0; x < line.width(); ++x) {
      if (IsDark(line.pixel(x, y))) {
        ++dark;
        EXPECT_TRUE(DarkNear(lineReduced, x, y, 1)) << "line pixel lost at " << x << "," << y;
      }
      if (IsDark(lineReduced.pixel(x, y))) {
        EXPECT_TRUE(DarkNear(line, x, y, 1)) << "line pixel added at " << x << "," << y;
      }
    }
  }
  // Guards against passing because no line was drawn at all.
  EXPECT_GT(dark, 100);
}

INSTANTIATE_TEST_SUITE_P(Charts, ScaledPicture,
                         ::testing::Values("ljubljana", "preset3_mixed", "negative_and_tall", "temps_20_10"));

TEST(ScaledPicture, AtScaleOneIsTheChartItself) {
  const ChartState state = Example("ljubljana");
  QImage picture;
  // With no filter and scale 1, Draw must match DrawChart pixel for pixel.
  DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture, 1);
  EXPECT_EQ(Draw(state, 1), picture);
}

TEST(ScaledPicture, BlocksOfThinLinesAndBars) {
  // The left axis at scale 4: columns 108 to 111, from row 68 down to 883 (the end excluded).
  QImage picture;
  DrawChart(Example("empty_preset1"), QSize(ChartImageWidth, DefaultChartImageHeight), picture, 4);
  ASSERT_EQ(picture.size(), QSize(ChartImageWidth * 4, DefaultChartImageHeight * 4));
  // At scale 4 a one-pixel chart line becomes four columns. 108 to 111 is chart column 27 times 4,
  // the x of the left axis in the SVG test below.
  for (int x = 107; x <= 112; ++x) {
    EXPECT_EQ(IsDark(picture.pixel(x, 500)), x >= 108 && x <= 111) << x;
  }
  // Row 68 is 17 × 4, the axis top in that SVG rectangle, so the row above it stays light.
  EXPECT_TRUE(IsDark(picture.pixel(109, 68)));
  EXPECT_FALSE(IsDark(picture.pixel(109, 67)));
}

// ---- files ---------------------------------------------------------------------------

class PictureFiles : public ::testing::Test {
 protected:
  // Each test gets a fresh folder, removed with the fixture.
  QTemporaryDir m_dir;
  QString Path(const char* name) const { return m_dir.filePath(QLatin1StringView(name)); }
};

TEST_F(PictureFiles, RasterFilesHoldTheDrawnPicture) {
  const ChartState state = Example("ljubljana");
  for (const auto& [name, format, scale] :
       {std::tuple{"a.png", PictureFormat::Png, 1}, std::tuple{"b.png", PictureFormat::Png, 4},
        std::tuple{"c.bmp", PictureFormat::Bmp, 2}}) {
    // WritePicture's result tests as true on success. Its Reason gives the message on failure.
    ASSERT_TRUE(WritePicture(state, 200, scale, format, Path(name)));
    QImage expected;
    DrawChart(state, QSize(ChartImageWidth, 200), expected, scale);
    // A loaded PNG or BMP may come in another pixel format, so it is converted before comparing
    // with the RGB32 drawing.
    EXPECT_EQ(QImage(Path(name)).convertToFormat(QImage::Format_RGB32), expected) << name;
  }
}

TEST_F(PictureFiles, VectorFilesKeepTheGeometryAndTheText) {
  ChartState state = Example("ljubljana");
  ASSERT_TRUE(WritePicture(state, DefaultChartImageHeight, 1, PictureFormat::Svg, Path("a.svg")));
  const QByteArray svg = ReadTestFile(Path("a.svg"));
  // 244 by 291 is the chart width and default height at scale 1.
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 244 291\""));
  EXPECT_TRUE(svg.contains(">Ljubljana</text>"));  // text stays text, one element a label
  // The caption from where the bitmap font's box starts (122 - 63 div 2 = 91), on its
  // baseline 13 below the cell's top.
  EXPECT_TRUE(svg.contains("<text x=\"91 ")) << svg.toStdString();
  EXPECT_TRUE(svg.contains("\" y=\"251\" font-size=")) << svg.toStdString();
  // The left axis is written as a one-unit-wide filled rectangle.
  EXPECT_TRUE(svg.contains("<rect x=\"27\" y=\"17\" width=\"1\" height=\"203\"/>"));  // the left axis

  ASSERT_TRUE(WritePicture(state, DefaultChartImageHeight, 1, PictureFormat::Pdf, Path("a.pdf")));
  EXPECT_TRUE(ReadTestFile(Path("a.pdf")).startsWith("%PDF-"));
}

// What a word processor reads as the picture's size, in millimetres.
QSizeF PhysicalSize(const QString& path, PictureFormat format) {
  const QByteArray bytes = ReadTestFile(path);
  // The bytes are read as Latin-1 so that binary PDF content still forms a string the pattern can
  // search.
  const auto number = [&](const QRegularExpression& pattern, int group) {
    return pattern.match(QString::fromLatin1(bytes)).captured(group).toDouble();
  };
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Bmp: {
      const QImage image(path);
      // Millimetres are pixels × 1000 / dots per metre. For example, 244 pixels at 3780 dots per
      // metre is about 64.55 mm.
      return {image.width() * 1000.0 / image.dotsPerMeterX(),
              image.height() * 1000.0 / image.dotsPerMeterY()};
    }
    case PictureFormat::Svg: {
      static const QRegularExpression size(
          QStringLiteral("<svg[^>]* width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""));
      return {number(size, 1), number(size, 2)};
    }
    case PictureFormat::Pdf: {
      static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
      // The MediaBox is in points of 1/72 inch.
      return QSizeF(number(box, 1), number(box, 2)) * (25.4 / 72);
    }
  }
  // Reached only for a format value outside the four cases.
  return {};
}

struct TrueSizeCase {
  const char* name;
  PictureFormat format;
  int scale;
  int height;
};

class TrueSize : public PictureFiles, public ::testing::WithParamInterface<TrueSizeCase> {};

TEST_P(TrueSize, TheChartsSizeOnA96DpiScreen) {
  const TrueSizeCase& c = GetParam();
  // The suffix comes from PictureSuffix, so the file's name matches its format.
  const QString path = Path(c.name) + u'.' + PictureSuffix(c.format);
  ASSERT_TRUE(WritePicture(Example("ljubljana"), c.height, c.scale, c.format, path));
  const QSizeF size = PhysicalSize(path, c.format);
  // 244 pixels at 96 dpi; the density of a pixels-per-metre count is within 0.01 mm of it.
  EXPECT_NEAR(size.width(), 64.558, 0.01) << c.name;
  // A PDF page is whole points: its height is rounded up by less than one.
  const double height = c.height * 25.4 / 96;
  // For a height of 291 the expected size is 291 × 25.4 / 96, about 76.99 mm.
  EXPECT_GE(size.height(), height - 0.01) << c.name;
  // The PDF's upper tolerance is one point, about 0.353 mm.
  EXPECT_LT(size.height(), height + (c.format == PictureFormat::Pdf ? 25.4 / 72 : 0.01)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, TrueSize,
                         ::testing::Values(TrueSizeCase{"png1", PictureFormat::Png, 1, 291},
                                           TrueSizeCase{"png4", PictureFormat::Png, 4, 291},
                                           TrueSizeCase{"png8", PictureFormat::Png, 8, 400},
                                           TrueSizeCase{"bmp2", PictureFormat::Bmp, 2, 291},
                                           TrueSizeCase{"svg", PictureFormat::Svg, 1, 291},
                                           TrueSizeCase{"pdf", PictureFormat::Pdf, 1, 291},
                                           TrueSizeCase{"pdf_tall", PictureFormat::Pdf, 1, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureFiles, APngAtScaleKRecords96TimesKDpi) {
  // The same path is used for both scales, so the second write replaces the first file.
  for (const int k : {1, 4}) {
    const QString path = Path("k.png");
    ASSERT_TRUE(WritePicture(Example("ljubljana"), DefaultChartImageHeight, k, PictureFormat::Png, path));
    QImageReader reader(path);
    const QImage image = reader.read();
    // For example, k = 1 gives 96 / 0.0254 ≈ 3779.5, rounded to 3780, and k = 4 gives 15118.
    EXPECT_EQ(image.dotsPerMeterX(), qRound(96 * k / 0.0254)) << k;
    EXPECT_EQ(image.dotsPerMeterY(), qRound(96 * k / 0.0254)) << k;
  }
}

TEST_F(PictureFiles, AChartThatCannotBeDrawnWritesNoFile) {
  ChartState state = Example("ljubljana");
  // The text cannot be drawn. The reason names it, and no file is left at the path.
  state.temperatures[4] = QStringLiteral("1e400");
  for (const auto format : {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf}) {
    const QString path = Path("x") + u'.' + PictureSuffix(format);
    const QString error = WritePicture(state, DefaultChartImageHeight, 1, format, path).Reason();
    EXPECT_TRUE(error.contains(QStringLiteral("1e400"))) << error;
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST_F(PictureFiles, FarAwayValuesStayOutOfTheVectorFile) {
  ChartState state;
  for (int n = 1; n <= 12; ++n) {
    // Values far outside the plot, alternating in sign. The check is that the SVG holds no
    // exponent notation and stays below 200,000 bytes.
    Cell(state, n, TemperatureRow) = n % 2 ? QStringLiteral("1e15") : QStringLiteral("-1e15");
    Cell(state, n, PrecipitationRow) = QStringLiteral("9e18");
  }
  ASSERT_TRUE(WritePicture(state, DefaultChartImageHeight, 1, PictureFormat::Svg, Path("far.svg")));
  const QByteArray svg = ReadTestFile(Path("far.svg"));
  EXPECT_FALSE(svg.contains("e+")) << "a coordinate beyond the picture was written";
  EXPECT_LT(svg.size(), 200'000);
}

TEST(PictureFormats, ByNameAndSuffix) {
  EXPECT_EQ(PictureFormatFor(QStringLiteral("a/b.PNG")), PictureFormat::Png);
  EXPECT_EQ(PictureFormatFor(QStringLiteral("b.svg")), PictureFormat::Svg);
  EXPECT_EQ(PictureFormatFor(QStringLiteral("b.pdf")), PictureFormat::Pdf);
  EXPECT_EQ(PictureFormatFor(QStringLiteral("b.bmp")), PictureFormat::Bmp);
  // An unknown suffix, or a name without a dot, gives an empty result. The PNG case shows that
  // suffixes match regardless of case.
  EXPECT_FALSE(PictureFormatFor(QStringLiteral("b.jpg")));
  EXPECT_FALSE(PictureFormatFor(QStringLiteral("png")));
  EXPECT_EQ(PictureFormatNamed(QStringLiteral("PDF")), PictureFormat::Pdf);
}

TEST_F(PictureFiles, APictureThatCannotBeWrittenSaysWhyInSlovenian) {
  // The folders on this path do not exist, so the write fails. The reason shows the path with
  // native separators.
  const QString path = m_dir.filePath(QStringLiteral("no/folder/a.png"));
  EXPECT_EQ(WritePicture(ChartState{}, DefaultChartImageHeight, 1, PictureFormat::Png, path).Reason(),
            QStringLiteral("Slike »%1« ni mogoče zapisati: datoteke ali mape na tej poti ni")
                .arg(QDir::toNativeSeparators(path)));
}

}  // namespace
}  // namespace tavorin

namespace tavorin {
namespace {

TEST(ChartCopy, ThePictureAndBesideItAPngFourTimesLargerAtItsDensityAndSvg) {
  const ChartState state = Example("ljubljana");
  QImage picture;
  DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
  // The caller owns the returned mime data, held here in a unique_ptr.
  const std::unique_ptr<QMimeData> data(ChartMimeData(picture, state, DefaultChartImageHeight));
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()), picture);
  const QImage large = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
  // The PNG is DefaultPrintScale times the picture in each direction.
  EXPECT_EQ(large.size(), picture.size() * DefaultPrintScale);
  // 64.6 mm wide wherever it is pasted: 384 dpi.
  EXPECT_NEAR(large.width() / (large.dotsPerMeterX() / 1000.0), ChartImageWidth * 25.4 / ChartDotsPerInch,
              0.1);
  EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
}

TEST(ChartCopy, AChartThatCannotBeDrawnHasItsPictureAlone) {
  ChartState state = Example("ljubljana");
  state.temperatures[2] = QStringLiteral("1e400");
  // The picture passed in stays on the clipboard data even when the chart cannot be drawn. Only
  // the PNG and SVG are left out.
  const QImage picture(QSize(ChartImageWidth, DefaultChartImageHeight), QImage::Format_RGB32);
  const std::unique_ptr<QMimeData> data(ChartMimeData(picture, state, DefaultChartImageHeight));
  EXPECT_TRUE(data->hasImage());
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/svg+xml")));
  EXPECT_TRUE(data->data(QStringLiteral("image/png")).isEmpty());
}

}  // namespace
}  // namespace tavorin
