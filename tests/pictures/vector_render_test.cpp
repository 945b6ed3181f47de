// SPDX-License-Identifier: GPL-3.0-or-later
// Vector pictures as viewers show them: the PDF rendered by poppler and the SVG by librsvg at
// the densities a page is looked at, from "fit page" to print.

#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/shape_canvas.h"
#include "chart_file/chart_file.h"
#include "pictures/picture_file.h"
#include "test_support.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavorin {
namespace {

// The chart's pixel grid is taken as 96 dpi, so a render at d dpi scales each chart pixel by d/96;
// at 600 dpi that is 6.25 device pixels.
constexpr int kChartDpi = 96;
// Only exactly opaque white counts as white in BoxRecorder; a box filled with any other colour is
// taken as black.
constexpr QRgb kWhite = 0xffffffff;

// Boxes of the chart in the order a canvas paints them; glyphs are left out.
class BoxRecorder final : public ShapeCanvas {
 public:
  explicit BoxRecorder(QSize size) : ShapeCanvas(VectorBounds(size), 1, InstalledChartFaces()) {}

  struct Painted {
    QRect box;
    bool white;
  };
  // Kept in paint order; Rules depends on that order, because white painted later erases black
  // painted earlier.
  std::vector<Painted> boxes;

 private:
  // Only boxes are recorded; quads and glyphs are dropped, so slanted lines and text never become
  // rules.
  void FillBox(const QRect& box, QRgb color) override { boxes.push_back({box, color == kWhite}); }
  void FillQuad(const Quad&, QRgb) override {}
  void DrawGlyph(const ChartFace&, unsigned char, QPointF) override {}
  bool OutlineGlyphs(const ChartFace&) const override { return true; }
};

// `box` less `cut`: up to four boxes.
std::vector<QRect> Subtract(const QRect& box, const QRect& cut) {
  // The intersection; when it is empty, the box survives whole.
  const QRect common = box & cut;
  if (common.isEmpty()) return {box};
  std::vector<QRect> parts;
  const auto add = [&](const QRect& part) {
    if (part.isValid()) parts.push_back(part);
  };
  // The top and bottom strips span the full width, while the left and right pieces cover only the
  // rows of the cut, so no two parts overlap. For box (0,0)-(9,9) less (3,3)-(5,5) this gives
  // (0,0)-(9,2), (0,6)-(9,9), (0,3)-(2,5) and (6,3)-(9,5); a strip with no room, where the cut
  // touches an edge, is invalid and `add` drops it.
  add(QRect(QPoint(box.left(), box.top()), QPoint(box.right(), common.top() - 1)));
  add(QRect(QPoint(box.left(), common.bottom() + 1), QPoint(box.right(), box.bottom())));
  add(QRect(QPoint(box.left(), common.top()), QPoint(common.left() - 1, common.bottom())));
  add(QRect(QPoint(common.right() + 1, common.top()), QPoint(box.right(), common.bottom())));
  return parts;
}

// The chart's rules as the screen picture has them: the black that is left, one pixel thick,
// of every box once the white painted later is taken away.
std::vector<QRect> Rules(const ChartState& state, QSize size) {
  BoxRecorder recorder(size);
  DrawChartOn(recorder, state);
  std::vector<QRect> black;
  for (const BoxRecorder::Painted& painted : recorder.boxes) {
    if (!painted.white) {
      black.push_back(painted.box);
      continue;
    }
    std::vector<QRect> left;
    // Every black box so far is cut by this white box, and only what remains carries on.
    for (const QRect& box : black) {
      for (const QRect& part : Subtract(box, painted.box)) left.push_back(part);
    }
    black = std::move(left);
  }
  std::vector<QRect> rules;
  for (const QRect& box : black) {
    // Only a box exactly one pixel thick in one direction is a rule; a single dot or a filled area
    // is not. Each rule is clipped to the picture.
    if ((box.width() == 1) != (box.height() == 1)) rules.push_back(box & QRect(QPoint(0, 0), size));
  }
  return rules;
}

// Searches the 3×3 neighbourhood, which allows for one device pixel of rounding or antialiasing
// either way; neighbours outside the image are skipped.
bool DarkAround(const QImage& image, int x, int y) {
  for (int v = -1; v <= 1; ++v) {
    for (int u = -1; u <= 1; ++u) {
      if (image.rect().contains(x + u, y + v) && IsDark(image.pixel(x + u, y + v))) return true;
    }
  }
  return false;
}

bool Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A renderer that runs past 60 seconds or exits non-zero is recorded as a failure along with its
  // error output, and the render comes back null.
  if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
    ADD_FAILURE() << program << ": " << QString::fromLocal8Bit(process.readAllStandardError());
    return false;
  }
  return true;
}

// The picture file rendered at `dpi`.
QImage Render(PictureFormat format, const QString& file, int dpi, const QTemporaryDir& dir) {
  // One output per density in the test's temporary folder.
  const QString out = dir.filePath(QStringLiteral("render-%1").arg(dpi));
  if (format == PictureFormat::Pdf) {
    if (!Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                          QStringLiteral("-singlefile"), file, out}))
      return {};
    // With -gray and -singlefile, pdftoppm writes a single PGM at the given name plus ".pgm".
    return QImage(out + QStringLiteral(".pgm"));
  }
  // -d and -p set the horizontal and vertical density; -b white gives areas the SVG leaves
  // unpainted a white background instead of a transparent one.
  if (!Run(QStringLiteral("rsvg-convert"),
           {QStringLiteral("-d"), QString::number(dpi), QStringLiteral("-p"), QString::number(dpi),
            QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), out + QStringLiteral(".png"),
            file}))
    return {};
  return QImage(out + QStringLiteral(".png"));
}

struct RenderCase {
  PictureFormat format;
  int dpi;
};

class VectorRender : public ::testing::TestWithParam<RenderCase> {
 protected:
  QTemporaryDir m_dir;
};

const char* const kCharts[] = {"ljubljana", "preset3_mixed", "negative_and_tall", "empty_preset2"};

TEST_P(VectorRender, EveryRuleShowsAlongItsWholeLength) {
  const RenderCase& c = GetParam();
  // Device pixels per chart pixel; at 150 dpi this is 1.5625.
  const double s = double(c.dpi) / kChartDpi;
  for (const char* name : kCharts) {
    ChartState state;
    ASSERT_TRUE(
        LoadChartFile(TestDataPath(QStringLiteral("golden/%1.tvr").arg(QLatin1StringView(name))), state));
    const QSize size(ChartImageWidth, DefaultChartImageHeight);
    const QString file = m_dir.filePath(QStringLiteral("chart.") + PictureSuffix(c.format));
    ASSERT_TRUE(WritePicture(state, size.height(), 1, c.format, file));
    const QImage image = Render(c.format, file, c.dpi, m_dir);
    ASSERT_FALSE(image.isNull());
    const std::vector<QRect> rules = Rules(state, size);
    // At least ten rules, so that a chart whose rules vanished cannot pass with nothing to check.
    ASSERT_GE(rules.size(), std::size_t{10}) << name;
    for (const QRect& rule : rules) {
      const bool vertical = rule.width() == 1;
      // The rule's chart pixels [first, last+1) are scaled to the device pixels that cover them. A
      // vertical rule over rows 10–19 at 150 dpi runs from floor(15.625) = 15 to ceil(31.25) − 1 =
      // 31; `across` is the centre of the rule's pixel, so x = 100 gives floor(100.5 × 1.5625) =
      // 157.
      const int from = int(std::floor((vertical ? rule.top() : rule.left()) * s));
      const int to = int(std::ceil(((vertical ? rule.bottom() : rule.right()) + 1) * s)) - 1;
      const int across = int(std::floor(((vertical ? rule.left() : rule.top()) + 0.5) * s));
      // Counts the device pixels along the rule that have nothing dark within one pixel.
      int broken = 0;
      for (int along = from; along <= to; ++along) {
        if (!DarkAround(image, vertical ? across : along, vertical ? along : across)) ++broken;
      }
      EXPECT_EQ(broken, 0) << name << ": rule " << rule.x() << "," << rule.y() << " " << rule.width() << "x"
                           << rule.height() << " breaks at " << broken << " of " << to - from + 1
                           << " pixels";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Densities, VectorRender,
    ::testing::Values(RenderCase{PictureFormat::Pdf, 48}, RenderCase{PictureFormat::Pdf, 72},
                      RenderCase{PictureFormat::Pdf, 96}, RenderCase{PictureFormat::Pdf, 150},
                      RenderCase{PictureFormat::Pdf, 300}, RenderCase{PictureFormat::Pdf, 600},
                      RenderCase{PictureFormat::Svg, 48}, RenderCase{PictureFormat::Svg, 72},
                      RenderCase{PictureFormat::Svg, 96}, RenderCase{PictureFormat::Svg, 150},
                      RenderCase{PictureFormat::Svg, 300}, RenderCase{PictureFormat::Svg, 600}),
    [](const auto& info) {
      return PictureSuffix(info.param.format).toStdString() + std::to_string(info.param.dpi);
    });

// At print density each edge of a rule that borders white in the screen picture lies where
// the screen picture has it, times the density, within a device pixel.
class RuleEdges : public ::testing::TestWithParam<PictureFormat> {
 protected:
  QTemporaryDir m_dir;
};

TEST_P(RuleEdges, AtSixHundredDpiWhereTheScreenPictureHasThem) {
  constexpr int kDpi = 600;
  // 6.25 device pixels per chart pixel.
  constexpr double s = double(kDpi) / kChartDpi;
  for (const char* name : kCharts) {
    ChartState state;
    ASSERT_TRUE(
        LoadChartFile(TestDataPath(QStringLiteral("golden/%1.tvr").arg(QLatin1StringView(name))), state));
    const QSize size(ChartImageWidth, DefaultChartImageHeight);
    QImage screen;
    // The screen picture at scale 1 decides which edges border white and are checked.
    DrawChart(state, size, screen);
    const QString file = m_dir.filePath(QStringLiteral("chart.") + PictureSuffix(GetParam()));
    ASSERT_TRUE(WritePicture(state, size.height(), 1, GetParam(), file));
    const QImage image = Render(GetParam(), file, kDpi, m_dir);
    ASSERT_FALSE(image.isNull());
    int edges = 0;
    for (const QRect& rule : Rules(state, size)) {
      const bool vertical = rule.width() == 1;
      const int first = vertical ? rule.top() : rule.left();
      const int length = vertical ? rule.height() : rule.width();
      const int acrossChart = vertical ? rule.left() : rule.top();
      const auto screenDark = [&](int across, int along) {
        const QPoint p = vertical ? QPoint(across, along) : QPoint(along, across);
        return screen.rect().contains(p) && IsDark(screen.pixel(p));
      };
      // A quarter, the middle and three quarters along the rule.
      for (const int alongChart : {first + length / 4, first + length / 2, first + 3 * length / 4}) {
        // The centre of the chart pixel, scaled and truncated: alongChart 40 gives int(40.5 ×
        // 6.25) = 253.
        const int along = int((alongChart + 0.5) * s);
        const auto dark = [&](int across) {
          const QPoint p = vertical ? QPoint(across, along) : QPoint(along, across);
          return image.rect().contains(p) && IsDark(image.pixel(p));
        };
        for (const int side : {-1, 1}) {
          // Only an edge with white beside it in the screen picture, where no other shape
          // (the slanted temperature line) comes near.
          bool clear = true;
          // An edge is checked only if, in the screen picture, one to three pixels out on that
          // side and two pixels either way along it are all light; otherwise it is skipped and not
          // counted.
          for (int out = 1; out <= 3; ++out) {
            for (int d = -2; d <= 2; ++d)
              clear = clear && !screenDark(acrossChart + side * out, alongChart + d);
          }
          if (!clear) continue;
          // The edge's device position: the first dark pixel going in, or one past the last.
          const double expected = (side < 0 ? acrossChart : acrossChart + 1) * s;
          int found = -1;
          if (side < 0) {
            // The near side scans inward from three pixels before and takes the first dark pixel;
            // the far side scans back from three pixels after and takes one past the last. If
            // nothing is found, `found` stays at −1 and the expectation below fails.
            for (int p = int(expected) - 3; p <= int(expected) + 3 && found < 0; ++p)
              if (dark(p)) found = p;
          } else {
            for (int p = int(expected) + 3; p >= int(expected) - 3 && found < 0; --p)
              if (dark(p)) found = p + 1;
          }
          ++edges;
          EXPECT_NEAR(found, expected, 1.0)
              << name << ": rule " << rule.x() << "," << rule.y() << " " << rule.width() << "x"
              << rule.height() << " at " << alongChart << (side < 0 ? " near" : " far") << " edge";
        }
      }
    }
    // At least ten edges per chart, so the white-neighbourhood filter cannot skip them all
    // unnoticed.
    EXPECT_GE(edges, 10) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RuleEdges, ::testing::Values(PictureFormat::Pdf, PictureFormat::Svg),
                         [](const auto& info) { return PictureSuffix(info.param).toStdString(); });

// ---- even text ---------------------------------------------------------------------------

// The blank columns between the letters of the dark in `rows` of `image`, left to right.
std::vector<int> LetterGaps(const QImage& image, int top, int bottom) {
  // A column counts as inked if any pixel in rows [top, bottom) is dark; those rows are clipped to
  // the image.
  std::vector<bool> ink(std::size_t(image.width()), false);
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsDark(image.pixel(x, y))) ink[std::size_t(x)] = true;
    }
  }
  std::vector<int> gaps;
  int lastInk = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (!ink[std::size_t(x)]) continue;
    // Only blank runs between two inked columns are gaps, not the margins. Ink at columns 3, 4 and
    // 8 gives one gap of 3.
    if (lastInk >= 0 && x > lastInk + 1) gaps.push_back(x - lastInk - 1);
    lastInk = x;
  }
  return gaps;
}

enum class TextRender { Raster, Pdf };

struct EvenTextCase {
  const char* name;
  const char16_t* caption;
  TextRender render;
};

class EvenText : public ::testing::TestWithParam<EvenTextCase> {
 protected:
  QTemporaryDir m_dir;
};

TEST_P(EvenText, GapsBetweenLettersAreTheOutlineFontsOwn) {
  // The raster is drawn at scale 8 and the PDF is rendered at 96 × 8 = 768 dpi, so both pictures
  // come out the same size.
  constexpr int k = 8;
  const EvenTextCase& c = GetParam();
  ChartState state;
  state.caption = QString::fromUtf16(c.caption);
  const QSize size(ChartImageWidth, DefaultChartImageHeight);
  QImage picture;
  if (c.render == TextRender::Raster) {
    DrawChart(state, size, picture, k);
  } else {
    const QString file = m_dir.filePath(QStringLiteral("caption.pdf"));
    ASSERT_TRUE(WritePicture(state, size.height(), 1, PictureFormat::Pdf, file));
    picture = Render(PictureFormat::Pdf, file, kChartDpi * k, m_dir);
    ASSERT_FALSE(picture.isNull());
  }
  const int cellHeight = InstalledChartFaces()[ChartFont::Caption].height;
  // The rows of the caption's line: from NameY to NameY plus one cell height, scaled by k.
  const std::vector<int> gaps = LetterGaps(picture, NameY * k, (NameY + cellHeight) * k);

  // The font's own gaps: the same text as Qt sets it in the same font and size.
  const QFont font = ChartQFont(ChartFont::Caption, k);
  // Two cells high, with the text 4k pixels in and its baseline at the ascent, so the whole line
  // fits above the bottom.
  QImage own(QSize(ChartImageWidth, cellHeight * 2) * k, QImage::Format_RGB32);
  own.fill(Qt::white);
  {
    QPainter painter(&own);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4 * k, QFontMetrics(font).ascent()), state.caption);
  }
  const std::vector<int> ownGaps = LetterGaps(own, 0, own.height());
  // Letters that touch in one picture but stand apart in the other would change the count; the
  // test stops here before pairing gaps up.
  ASSERT_EQ(gaps.size(), ownGaps.size()) << "letters apart in the picture and in the font";
  // At least three gaps, so the fitted share means something.
  ASSERT_GE(gaps.size(), std::size_t{3});

  // The gaps as the font's own plus one share each, fitted; none far from that.
  double share = 0;
  // The mean extra space the chart puts in each gap. Gaps of 5, 6 and 7 against the font's own 3,
  // 4 and 5 give a share of 2, and every deviation from it is 0.
  for (std::size_t i = 0; i < gaps.size(); ++i) share += gaps[i] - ownGaps[i];
  share /= double(gaps.size());
  std::vector<int> sorted = gaps;
  std::sort(sorted.begin(), sorted.end());
  // For an even count this takes the upper of the two middle gaps; the tolerance is 30% of it, so
  // a median of 6 allows 1.8 pixels.
  const double median = sorted[sorted.size() / 2];
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_LE(std::abs(gaps[i] - ownGaps[i] - share), 0.3 * median)
        << "gap " << i << ": " << gaps[i] << " pixels, the font's own " << ownGaps[i] << ", share " << share
        << ", median " << median;
  }
}

// Captions with parentheses and spaces, each drawn both as a raster and as a rendered PDF.
INSTANTIATE_TEST_SUITE_P(
    Captions, EvenText,
    ::testing::Values(EvenTextCase{"RimRaster", u"Rim (Ciampino)", TextRender::Raster},
                      EvenTextCase{"RimPdf", u"Rim (Ciampino)", TextRender::Pdf},
                      EvenTextCase{"SlovenjGradecRaster", u"Slovenj Gradec", TextRender::Raster},
                      EvenTextCase{"MurskaSobotaPdf", u"Murska Sobota", TextRender::Pdf}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorin
