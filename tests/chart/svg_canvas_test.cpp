// SPDX-License-Identifier: GPL-3.0-or-later
// The plain SVG writer: what a usual renderer (rsvg-convert) makes of it is the chart, its
// text stays text, and nothing in it can upset a viewer.

#include "chart/svg_canvas.h"
#include "chart/draw_chart.h"
#include "chart/vector_canvas.h"
#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

// 25.4 mm per inch over 96 pixels per inch. For a width of 244 px this gives 244 × 25.4 / 96 =
// 64.5583 mm, the width checked below.
constexpr double kMillimetresPerPixel = 25.4 / 96;
// The viewBox check below expects this to be 244 by 291 chart pixels.
const QSize kSize(ChartImageWidth, DefaultChartImageHeight);

// A failed load is recorded as a test failure, but the state is still returned so the caller goes
// on.
ChartState Example(const char* name) {
  ChartState state;
  EXPECT_TRUE(
      LoadChartFile(TestDataPath(QStringLiteral("golden/%1.tvr").arg(QLatin1StringView(name))), state));
  return state;
}

// The SVG is written into memory. Finish must come after drawing, and its result is checked.
QByteArray LeanSvg(const ChartState& state) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  SvgCanvas canvas(buffer, kSize, kMillimetresPerPixel, state.caption);
  DrawChartOn(canvas, state);
  EXPECT_TRUE(canvas.Finish());
  return bytes;
}

// The same chart through Qt's generator, as the vector canvas writes it.
QByteArray QtSvg(const ChartState& state) {
  // The viewBox equals the pixel size, so one user unit is one chart pixel, as in the lean SVG.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(kSize);
  svg.setViewBox(QRect(QPoint(0, 0), kSize));
  QPainter painter(&svg);
  // White is filled first, so uncovered areas match the lean SVG's background when rendered.
  painter.fillRect(QRect(QPoint(0, 0), kSize), Qt::white);
  VectorCanvas canvas(painter, kSize);
  DrawChartOn(canvas, state);
  // Ending the painter completes the generator's output into bytes before they are returned.
  painter.end();
  return bytes;
}

// The picture rsvg-convert renders, one pixel a chart pixel.
QImage Render(const QByteArray& svg) {
  // An empty path means rsvg-convert is missing; the failure names the package that provides it.
  const QString program = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  EXPECT_FALSE(program.isEmpty()) << "rsvg-convert (librsvg2-bin) is part of the set-up";
  QProcess rsvg;
  // The explicit width and height make both SVGs render at exactly kSize, so pixels line up one to
  // one.
  rsvg.start(program, {QStringLiteral("-w"), QString::number(kSize.width()), QStringLiteral("-h"),
                       QString::number(kSize.height()), QStringLiteral("-f"), QStringLiteral("png")});
  // The SVG goes in through standard input, and closing the channel lets the converter finish. The
  // PNG comes back on standard output.
  rsvg.write(svg);
  rsvg.closeWriteChannel();
  EXPECT_TRUE(rsvg.waitForFinished(30000));
  EXPECT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
  QImage image;
  image.loadFromData(rsvg.readAllStandardOutput(), "png");
  // Both renderings are converted to one format so their pixels can be compared directly.
  return image.convertToFormat(QImage::Format_RGB32);
}

struct Element {
  QString name;
  QXmlStreamAttributes attributes;
  // All character data seen after this element opened, concatenated.
  QString text;
};

QStringView Attribute(const Element& element, const char* name) {
  // A missing attribute gives an empty view, which the tests check with isNull.
  return element.attributes.value(QLatin1StringView(name));
}

// Nesting is not tracked: character data, including any whitespace between tags, is appended to
// the latest opened element.
std::vector<Element> Elements(const QByteArray& svg) {
  std::vector<Element> elements;
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      elements.push_back({reader.name().toString(), reader.attributes(), {}});
    } else if (reader.isCharacters() && !elements.empty()) {
      elements.back().text += reader.text();
    }
  }
  // A parse error counts as a failure, so malformed output cannot pass with a partial element
  // list.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return elements;
}

// At most `levels` apart in every channel.
bool Close(QRgb a, QRgb b, int levels) {
  return std::abs(qRed(a) - qRed(b)) <= levels && std::abs(qGreen(a) - qGreen(b)) <= levels &&
         std::abs(qBlue(a) - qBlue(b)) <= levels;
}

class LeanSvgChart : public ::testing::TestWithParam<const char*> {};

TEST_P(LeanSvgChart, RendersAsQtsSvgOfTheVectorCanvasOutsideText) {
  const ChartState state = Example(GetParam());
  const QImage lean = Render(LeanSvg(state));
  const QImage qt = Render(QtSvg(state));
  // Differing sizes would make the pixel loops read out of bounds, hence ASSERT.
  ASSERT_EQ(lean.size(), qt.size());
  for (int y = 0; y < lean.height(); ++y) {
    for (int x = 0; x < lean.width(); ++x) {
      // The same shapes; Qt rounds the vertices of clipped polygons to fewer digits.
      if (InTextZone(x, y)) continue;
      // ASSERT stops at the first mismatch, so one broken chart does not print thousands of
      // pixels.
      ASSERT_TRUE(Close(lean.pixel(x, y), qt.pixel(x, y), 2)) << "at " << x << "," << y;
    }
  }
}

TEST_P(LeanSvgChart, OnWholePixelsRendersAsTheRasterChartOutsideText) {
  // Without temperatures the line runs flat: every shape is a box of whole pixels, which a
  // renderer fills exactly (slanted edges it smooths, as it does those of Qt's SVG).
  ChartState state = Example(GetParam());
  // Cleared cells are Invalid-free empty texts and draw at zero, so the temperature line becomes
  // flat.
  for (int n = 1; n <= MonthCount; ++n) Cell(state, n, TemperatureRow).clear();
  const QImage lean = Render(LeanSvg(state));
  QImage raster;
  // The raster drawing is the reference; here equality is exact, with no tolerance.
  DrawChart(state, kSize, raster);
  ASSERT_EQ(lean.size(), raster.size());
  for (int y = 0; y < raster.height(); ++y) {
    for (int x = 0; x < raster.width(); ++x) {
      if (InTextZone(x, y)) continue;
      ASSERT_EQ(lean.pixel(x, y), raster.pixel(x, y)) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Charts, LeanSvgChart,
                         ::testing::Values("ljubljana", "preset3_mixed", "negative_and_tall", "temps_20_10",
                                           "ljubljana_preset2", "unknown_preset"));

TEST(LeanSvg, PlainElementsOneStyleAndTextAsText) {
  const ChartState state = Example("ljubljana");
  const QByteArray svg = LeanSvg(state);
  const std::vector<Element> elements = Elements(svg);
  ASSERT_FALSE(elements.empty());
  EXPECT_EQ(elements.front().name, u"svg");
  // The picture is 244 by 291 chart pixels in user units. Width and height are the same size in
  // millimetres.
  EXPECT_EQ(Attribute(elements.front(), "viewBox"), u"0 0 244 291");
  EXPECT_EQ(Attribute(elements.front(), "width"), u"64.5583mm");
  EXPECT_EQ(Attribute(elements.front(), "height"), u"76.9937mm");
  int texts = 0;
  for (const Element& element : elements) {
    EXPECT_TRUE(element.name == u"svg" || element.name == u"title" || element.name == u"rect" ||
                element.name == u"polygon" || element.name == u"text")
        << element.name;
    if (element.name == u"svg") continue;
    // Shared styling is expected once in the document, never on an element.
    EXPECT_TRUE(Attribute(element, "style").isNull()) << "one style, set once";
    EXPECT_TRUE(Attribute(element, "stroke").isNull());
    if (element.name == u"text") {
      ++texts;
      // Every character at its own place.
      EXPECT_EQ(Attribute(element, "x").split(u' ').size(), element.text.size()) << element.text;
    }
  }
  const auto caption = std::find_if(elements.begin(), elements.end(), [](const Element& e) {
    return e.name == u"text" && e.text == u"Ljubljana";
  });
  ASSERT_NE(caption, elements.end());
  EXPECT_EQ(Attribute(*caption, "font-weight"), u"bold");
  // Row 251 is the cell top 238 plus 13.
  EXPECT_EQ(Attribute(*caption, "y"), QString::number(238 + 13))
      << "the bitmap font's baseline under the cell's top";
  EXPECT_GT(texts, 20);
  // A one-pixel-wide axis from row 17 down to row 220, written as a rect rather than a line.
  EXPECT_TRUE(svg.contains("<rect x=\"27\" y=\"17\" width=\"1\" height=\"203\"/>"));  // the left axis
  EXPECT_FALSE(svg.contains("<g"));
  // Without groups and per-element styles, the output is under a quarter of Qt's.
  EXPECT_LT(svg.size(), QtSvg(state).size() / 4);
}

TEST(LeanSvg, TextsFromAFileStayWellFormed) {
  // A chart file's caption may hold markup characters, blanks and control characters.
  ChartState state = Example("ljubljana");
  // The caption holds markup characters, a double blank, two control characters and a character
  // beyond code page 1250.
  state.caption = QStringLiteral("a<b & \"c\"  d\x01\x1f\u00e8");
  const QByteArray svg = LeanSvg(state);
  const std::vector<Element> elements = Elements(svg);
  const auto caption = std::find_if(elements.begin(), elements.end(), [](const Element& e) {
    return e.name == u"text" && !Attribute(e, "font-weight").isNull();
  });
  ASSERT_NE(caption, elements.end());
  // e grave is not in code page 1250: the chart shows the font's default character.
  const ChartFace& face = InstalledChartFaces()[ChartFont::Caption];
  // The markup characters come back unchanged after parsing, so they must have been escaped.
  EXPECT_EQ(caption->text, QStringLiteral("a<b & \"c\"  d  ") + ChartFace::CharOf(face.defaultByte))
      << "blanks kept, control characters drawn as blanks";
  EXPECT_EQ(Attribute(*caption, "x").split(u' ').size(), caption->text.size());
  // elements[1] is the title, which drops the control characters but keeps è.
  EXPECT_EQ(elements[1].text, QStringLiteral("a<b & \"c\"  d\u00e8")) << "the title";
  // A renderer must accept the output, not only the XML parser.
  EXPECT_FALSE(Render(svg).isNull());
}

TEST(LeanSvg, FarAwayValuesStayNearThePicture) {
  ChartState state;
  for (int n = 1; n <= 12; ++n) {
    // Alternating ±1e15 °C and 9e18 mm lie far outside the picture but still map to 64-bit rows.
    Cell(state, n, TemperatureRow) = n % 2 ? QStringLiteral("1e15") : QStringLiteral("-1e15");
    Cell(state, n, PrecipitationRow) = QStringLiteral("9e18");
  }
  state.caption = QString(100000, u'W');
  const QByteArray svg = LeanSvg(state);
  const std::vector<Element> elements = Elements(svg);
  for (const Element& element : elements) {
    if (element.name == u"svg") continue;
    // Each coordinate, including every number of a polygon's points list, must stay within 300 of
    // the origin.
    for (const char* name : {"x", "y", "width", "height", "points"}) {
      for (const QString& number :
           Attribute(element, name)
               .toString()
               .split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts)) {
        bool ok = false;
        EXPECT_LE(std::abs(number.toDouble(&ok)), 300) << element.name << " " << number;
        EXPECT_TRUE(ok) << number;
      }
    }
  }
  const auto caption = std::find_if(elements.begin(), elements.end(), [](const Element& e) {
    return e.name == u"text" && !Attribute(e, "font-weight").isNull();
  });
  ASSERT_NE(caption, elements.end());
  // Of the 100000 characters, only those that can show are written.
  EXPECT_LT(caption->text.size(), 40) << "only the characters that can show";
  EXPECT_FALSE(Render(svg).isNull());
}

}  // namespace
}  // namespace tavorin
