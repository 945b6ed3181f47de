// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/edge_walk.h"
#include "chart/raster_canvas.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

namespace tavorin {
namespace {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
// The extremes of the 64-bit coordinates, used to test clipping and overflow at the very ends of
// the range.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

PixelSet PixelsOf(const QImage& image, QRgb color) {
  PixelSet pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == color) pixels.insert({x, y});
    }
  }
  return pixels;
}

// Both corners are included. For example, Box(2, 5, 6, 5) is the five pixels x = 2 to 6 on row 5.
PixelSet Box(int x0, int y0, int x1, int y1) {  // inclusive
  PixelSet pixels;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) pixels.insert({x, y});
  }
  return pixels;
}

PixelSet Union(std::initializer_list<PixelSet> sets) {
  PixelSet all;
  for (const auto& s : sets) all.insert(s.begin(), s.end());
  return all;
}

struct Surface {
  QImage image = BlankChartImage(QSize(12, 12));
  // Members are made in the order declared, so the canvas is built on the image that already
  // exists. The constructor replaces the default size of the image.
  RasterCanvas canvas{image};
  explicit Surface(QSize size = QSize(12, 12)) : image(BlankChartImage(size)), canvas(image) {}
  PixelSet Black() const { return PixelsOf(image, kBlack); }
};

// ---- 1-pixel lines -------------------------------------------------------------------

struct LineCase {
  const char* name;
  Point from, to;
  PixelSet expected;
  // gtest prints a case by its name.
  friend void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }
};

class ThinLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ThinLine, PaintsFromTheStartUpToTheEnd) {
  Surface s;
  // The same line is drawn both as a two-point polyline and by MoveTo then LineTo; each way must
  // paint the same pixels.
  s.canvas.Polyline(std::array{GetParam().from, GetParam().to});
  EXPECT_EQ(s.Black(), GetParam().expected);

  Surface viaMoveTo;
  viaMoveTo.canvas.MoveTo(GetParam().from);
  viaMoveTo.canvas.LineTo(GetParam().to);
  EXPECT_EQ(viaMoveTo.Black(), GetParam().expected);
}

// A line paints its start and stops before its end. Rightwards from x 2 to 7 paints 2 to 6;
// leftwards from 7 to 2 paints 7 down to 3. A line starting just past the edge therefore paints
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, ThinLine,
    ::testing::Values(LineCase{"Rightwards", {2, 5}, {7, 5}, Box(2, 5, 6, 5)},
                      LineCase{"Leftwards", {7, 5}, {2, 5}, Box(3, 5, 7, 5)},
                      LineCase{"Downwards", {4, 1}, {4, 6}, Box(4, 1, 4, 5)},
                      LineCase{"Upwards", {4, 6}, {4, 1}, Box(4, 2, 4, 6)},
                      LineCase{"OnePoint", {4, 4}, {4, 4}, {}},
                      LineCase{"ClippedLeftAndRight", {-3, 0}, {30, 0}, Box(0, 0, 11, 0)},
                      LineCase{"EndingJustPastTheEdge", {11, 3}, {12, 3}, Box(11, 3, 11, 3)},
                      LineCase{"StartingJustPastTheEdge", {12, 3}, {11, 3}, {}},
                      LineCase{"AcrossTheWholeRange", {kMin, 3}, {kMax, 3}, Box(0, 3, 11, 3)},
                      LineCase{"AcrossTheWholeRangeUpwards", {5, kMax}, {5, kMin}, Box(5, 0, 5, 11)},
                      LineCase{"FarAbove", {kMin, -1}, {kMax, -1}, {}},
                      LineCase{"FarBelow", {kMin, 12}, {kMax, 12}, {}},
                      LineCase{"FarRight", {12, kMin}, {12, kMax}, {}},
                      // The chart draws no slanted hair line; one paints nothing.
                      LineCase{"Slanted", {1, 1}, {5, 5}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Boxes, EveryWidthAndOffsetCoversItselfAndNothingElse) {
  // Rows are filled in runs of four pixels, the last run ending at the row's end: widths
  // around multiples of four, at every offset, up to the picture's right edge.
  for (int width = 1; width <= 13; ++width) {
    // The box stays inside the 20-pixel width. For example, width 13 may start at x = 7 at most,
    // ending at column 19.
    for (int x = 0; x + width <= 20; ++x) {
      Surface s(QSize(20, 6));
      s.canvas.SetBrushColor(kBlack);
      s.canvas.Rectangle({x, 1}, {x + width, 4});
      // Outline and fill are both black, so the whole half-open box shows: columns x to x + width
      // − 1 and rows 1 to 3.
      EXPECT_EQ(s.Black(), Box(x, 1, x + width - 1, 3)) << "width " << width << " at x " << x;
    }
  }
}

// ---- rectangles ----------------------------------------------------------------------

struct RectangleCase {
  const char* name;
  Point a, b;
  PixelSet outline, inside;
  friend void PrintTo(const RectangleCase& c, std::ostream* out) { *out << c.name; }
};

class Rectangles : public ::testing::TestWithParam<RectangleCase> {};

// The outline is black, and the red brush fills only the inside, so each colour is checked on its
// own.
TEST_P(Rectangles, CoverHalfOpenBoxesInAnyCornerOrder) {
  Surface s;
  s.canvas.SetBrushColor(kRed);
  s.canvas.Rectangle(GetParam().a, GetParam().b);
  EXPECT_EQ(s.Black(), GetParam().outline);
  EXPECT_EQ(PixelsOf(s.image, kRed), GetParam().inside);
}

// The outline of the box from (2,3) to (7,8): the pixels from (2,3) to (6,7), minus the inside
// from (3,4) to (5,6).
const PixelSet kRing = [] {
  PixelSet ring = Box(2, 3, 6, 7);
  for (const auto& p : Box(3, 4, 5, 6)) ring.erase(p);
  return ring;
}();

// A box one or two pixels wide is all outline and has no inside. With no width or no height,
// nothing is painted. WholeRange has its outline off the image, so only its red inside shows.
INSTANTIATE_TEST_SUITE_P(
    Rules, Rectangles,
    ::testing::Values(RectangleCase{"TopLeftFirst", {2, 3}, {7, 8}, kRing, Box(3, 4, 5, 6)},
                      RectangleCase{"BottomRightFirst", {7, 8}, {2, 3}, kRing, Box(3, 4, 5, 6)},
                      RectangleCase{"OtherDiagonal", {2, 8}, {7, 3}, kRing, Box(3, 4, 5, 6)},
                      RectangleCase{"NoWidth", {4, 2}, {4, 9}, {}, {}},
                      RectangleCase{"NoHeight", {2, 4}, {9, 4}, {}, {}},
                      RectangleCase{"OnePixel", {4, 4}, {5, 5}, Box(4, 4, 4, 4), {}},
                      RectangleCase{"TwoByTwo", {4, 4}, {6, 6}, Box(4, 4, 5, 5), {}},
                      // A bar rising far above the image: its sides and inside, no top.
                      RectangleCase{"FarAbove",
                                    {2, -1'000'000'000'000'000},
                                    {7, 8},
                                    Union({Box(2, 0, 2, 7), Box(6, 0, 6, 7), Box(2, 7, 6, 7)}),
                                    Box(3, 0, 5, 6)},
                      RectangleCase{"WholeRange", {kMin, kMin}, {kMax, kMax}, {}, Box(0, 0, 11, 11)},
                      RectangleCase{"Outside", {20, 2}, {kMax, 8}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the 2-pixel pen -----------------------------------------------------------------

class WideLine : public ::testing::TestWithParam<LineCase> {};

// The 2-pixel pen adds a block above and to the left of each end. A point at (4,4) paints (3,3) to
// (4,4). Unlike a thin line, the end point's block is painted too.
TEST_P(WideLine, PaintsEndBlocksAndTheBodyBetween) {
  Surface s;
  s.canvas.SetPenWidth(2);
  s.canvas.MoveTo(GetParam().from);
  s.canvas.LineTo(GetParam().to);
  EXPECT_EQ(s.Black(), GetParam().expected) << DarkMap(s.image, s.image.rect());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WideLine,
    ::testing::Values(LineCase{"Point", {4, 4}, {4, 4}, Box(3, 3, 4, 4)},
                      LineCase{"Horizontal", {2, 5}, {8, 5}, Box(1, 4, 8, 5)},
                      LineCase{"HorizontalLeftwards", {8, 5}, {2, 5}, Box(1, 4, 8, 5)},
                      LineCase{"Vertical", {5, 8}, {5, 2}, Box(4, 1, 5, 8)},
                      // Corners (1,3) (3,1) (7,5) (5,7), filled by the top-left rule, and both end blocks.
                      LineCase{"Diagonal",
                               {2, 2},
                               {6, 6},
                               Union({Box(1, 1, 2, 2), Box(1, 2, 3, 2), Box(1, 3, 4, 3), Box(2, 4, 5, 4),
                                      Box(3, 5, 6, 5), Box(4, 6, 6, 6)})},
                      LineCase{"HorizontalAcrossTheWholeRange", {kMin, 5}, {kMax, 5}, Box(0, 4, 11, 5)},
                      LineCase{"FarAway", {kMin, kMin}, {kMin + 3, kMin + 9}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WideLine, FarEndPointsPaintTheSameAsNearOnesOnTheSameLine) {
  // The same direction gives the same pen offsets, so only clipping differs.
  const std::pair<Point, Point> lines[][2] = {
      {{{-10, -10}, {20, 20}}, {{kMin, kMin}, {kMax, kMax}}},
      {{{-10, -20}, {20, 40}},
       {{-1'000'000'000'000, -2'000'000'000'000}, {1'000'000'000'000, 2'000'000'000'000}}},
      {{{20, -5}, {-10, 10}},
       {{2'000'000'000'000'020, -1'000'000'000'000'005}, {-2'000'000'000'000'000, 1'000'000'000'000'005}}},
  };
  for (const auto& pair : lines) {
    Surface near, far;
    // Each line is drawn on its own surface with the same pen, so the two images can be compared
    // pixel for pixel.
    for (auto [surface, line] : {std::pair{&near, pair[0]}, std::pair{&far, pair[1]}}) {
      surface->canvas.SetPenWidth(2);
      surface->canvas.Polyline(std::array{line.first, line.second});
    }
    EXPECT_FALSE(near.Black().empty());
    EXPECT_EQ(near.Black(), far.Black()) << "near:\n"
                                         << DarkMap(near.image, near.image.rect()) << "far:\n"
                                         << DarkMap(far.image, far.image.rect());
  }
}

TEST(WideLine, CrossingsBeyondTheRangeOfAnIntAreCutAtThePicture) {
  // Nearly level lines to x = +-2^40 cross the picture's rows far beyond an int: on the
  // picture a band along the top edge, the whole width of row 0 and nothing below row 2
  // (nor anything outside the image, which the sanitizer build would see).
  for (const std::int64_t far : {std::int64_t{1} << 40, -(std::int64_t{1} << 40)}) {
    Surface s(QSize(40, 8));
    s.canvas.SetPenWidth(2);
    // The line starts at the image's left edge when it runs right, and at its right edge when it
    // runs left, so it crosses the whole width.
    s.canvas.MoveTo({far > 0 ? 0 : 40, 0});
    s.canvas.LineTo({far, 100});
    const PixelSet black = s.Black();
    for (const auto& pixel : Box(0, 0, 39, 0)) EXPECT_TRUE(black.count(pixel)) << "to x " << far;
    for (const auto& [x, y] : black) EXPECT_LE(y, 2) << "to x " << far << " at " << x;
  }
}

TEST(WideLine, EverySegmentIsTwoPixelsThick) {
  // Random segments inside a small image: each column the body crosses is painted in at
  // least two rows or each row in at least two columns (no gaps, no hair lines).
  std::mt19937 random(1234);
  // Coordinates from 4 to 36 keep the pen's blocks inside the 41-pixel image.
  std::uniform_int_distribution<int> coordinate(4, 36);
  for (int i = 0; i < 200; ++i) {
    const Point a{coordinate(random), coordinate(random)}, b{coordinate(random), coordinate(random)};
    Surface s(QSize(41, 41));
    s.canvas.SetPenWidth(2);
    s.canvas.Polyline(std::array{a, b});
    // Counting is done across the longer direction: per column when |dx| ≥ |dy|, otherwise per
    // row, over every position between the two ends inclusive.
    const bool xMajor = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    const auto lo = xMajor ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const auto hi = xMajor ? std::max(a.x, b.x) : std::max(a.y, b.y);
    for (auto t = lo; t <= hi; ++t) {
      int count = 0;
      for (int u = 0; u < 41; ++u) {
        const QRgb pixel = xMajor ? s.image.pixel(int(t), u) : s.image.pixel(u, int(t));
        count += pixel == kBlack;
      }
      EXPECT_GE(count, 2) << "segment (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ") at " << t;
    }
  }
}

// ---- exact wide arithmetic -----------------------------------------------------------

TEST(WideArithmetic, MulDivIsExactBeyond128BitProducts) {
  // 2^100 × 2^100 / 2^101 = 2^99, whose upper 64 bits hold 2^35.
  EXPECT_EQ(
      static_cast<std::uint64_t>(MulDiv(UWide{1} << 100, UWide{1} << 100, UWide{1} << 101).quotient >> 64),
      std::uint64_t{1} << 35);
  // (2^65 - 1) * (2^65 - 3) / 2^65 = 2^65 - 4 remainder 3.
  const UWide big = (UWide{1} << 65) - 1, other = (UWide{1} << 65) - 3;
  const auto [quotient, remainder] = MulDiv(other, big, UWide{1} << 65);
  EXPECT_TRUE(quotient == (UWide{1} << 65) - 4);
  EXPECT_TRUE(remainder == 3);

  std::mt19937_64 random(99);
  for (int i = 0; i < 2000; ++i) {
    // The divisor q runs from 1 to 1,000,000,007, p is below q, and r runs from −1,000,000,000 to
    // 999,999,999.
    const std::uint64_t q = random() % 1'000'000'007 + 1, p = random() % q;
    const std::int64_t r = static_cast<std::int64_t>(random() % 2'000'000'000) - 1'000'000'000;
    const Wide product = Wide{static_cast<std::int64_t>(p)} * r;
    const Wide d = static_cast<Wide>(q);
    // C++ division truncates toward zero, so one is subtracted for a negative product with a
    // remainder. For example, −7 / 2 truncates to −3, giving the floor −4 and the remainder −7 −
    // (−8) = 1.
    const Wide floorDiv = product / d - ((product % d != 0 && product < 0) ? 1 : 0);
    const auto [quotient, remainder] = FloorMulDiv(Wide{static_cast<std::int64_t>(p)}, r, d);
    EXPECT_TRUE(quotient == floorDiv);
    EXPECT_TRUE(remainder == product - floorDiv * d);
  }
}

TEST(WideArithmetic, SameCeilAfterAgreesWithWalkingThere) {
  // Edges of every slope and sign, from a few rows to 64-bit positions; each compared with
  // the walk taken row by row.
  struct Edge {
    Wide xa, ya, xb, yb;
  };
  constexpr Wide kFar = Wide{1} << 66;
  const Edge edges[] = {
      {0, 0, 0, 10},        {0, 0, 3, 10},        {0, 0, -3, 10},  {5, 0, 40, 7},
      {40, 0, 5, 7},        {0, 0, 10, 10},       {10, 0, 0, 10},  {0, 0, 5, 10},
      {0, 0, -5, 10},       {0, 0, 1, 1000},      {7, -3, 8, 400}, {-kFar, -kFar, kFar, kFar},
      {3, -kFar, 18, kFar}, {18, -kFar, 3, kFar}, {0, 0, 1, kFar},
  };
  for (const Edge& e : edges) {
    for (const Wide start : {Wide{0}, Wide{1}, Wide{5}}) {
      // Each walk starts at row 0, 1 or 5, but never before the edge's own first row.
      const Wide from = std::max(e.ya, start);
      EdgeWalk walk(e.xa, e.ya, e.xb, e.yb, from);
      const Wide first = walk.CeilX();
      // At most 40 rows are walked, and never past the edge's last row.
      for (int rows = 0; rows < 40 && from + rows < e.yb; ++rows) {
        // SameCeilAfter(rows) must be true exactly when walking that many rows left CeilX where it
        // started.
        EXPECT_EQ(walk.CeilX() == first, EdgeWalk(e.xa, e.ya, e.xb, e.yb, from).SameCeilAfter(rows))
            << "edge " << static_cast<long long>(e.xa) << "," << static_cast<long long>(e.ya) << " to "
            << static_cast<long long>(e.xb) << "," << static_cast<long long>(e.yb) << ", " << rows << " rows";
        walk.NextRow();
      }
    }
  }
}

// ---- text ----------------------------------------------------------------------------

TEST(Text, FillsItsCellBoxWhiteAndPaintsGlyphsBlack) {
  QImage image = BlankChartImage(QSize(60, 30));
  // The red fill shows which pixels the text left untouched.
  image.fill(kRed);
  RasterCanvas canvas(image);
  const auto width = canvas.TextWidth(u"150");
  ASSERT_GT(width, 0);
  canvas.TextOut({10, 8}, u"150");
  // The cell's height is taken from the label face, so the canvas is expected to start with that
  // font.
  const QRect box(10, 8, static_cast<int>(width), InstalledChartFaces()[ChartFont::Label].height);
  int black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (box.contains(x, y)) {
        // Inside the cell only white or black may show: the cell is filled white and the glyphs
        // are black.
        EXPECT_TRUE(pixel == kWhite || pixel == kBlack) << x << "," << y;
        black += pixel == kBlack;
      } else {
        EXPECT_TRUE(pixel == kRed || pixel == kBlack) << x << "," << y;
      }
    }
  }
  EXPECT_GT(black, 5);
}

TEST(Text, EmptyTextHasNoWidthAndPaintsNothing) {
  Surface s;
  EXPECT_EQ(s.canvas.TextWidth(u""), 0);
  s.canvas.TextOut({2, 2}, u"");
  // 144 = 12 × 12: every pixel is still white.
  EXPECT_EQ(PixelsOf(s.image, kWhite).size(), 144u);
}

TEST(Text, FarAwayTextPaintsNothing) {
  Surface s;
  s.image.fill(kRed);
  for (Point at : {Point{kMin, 0}, Point{kMax, 0}, Point{0, kMax}, Point{0, kMin}, Point{-200, 2}}) {
    s.canvas.TextOut(at, u"Ljubljana");
  }
  EXPECT_EQ(PixelsOf(s.image, kRed).size(), 144u);
}

TEST(Text, ALongTextDrawsLikeItsBeginning) {
  // No kerning: the first glyphs of a long run stand where those of a short one do.
  const qsizetype count = 4096;
  const QString longText(count, u'W');
  const QString shortText(40, u'W');
  Surface wide(QSize(120, 20)), narrow(QSize(120, 20));
  wide.canvas.TextOut({3, 2}, longText);
  narrow.canvas.TextOut({3, 2}, shortText);
  // The width is exactly 4096 times the width of one W.
  ASSERT_EQ(wide.canvas.TextWidth(longText), count * wide.canvas.TextWidth(u"W"));
  EXPECT_EQ(wide.Black(), narrow.Black());
  EXPECT_FALSE(wide.Black().empty());
}

TEST(Text, WidthsOfAnyLengthAreExact) {
  // Beyond 2^25 pixels Qt's own metrics overflow; the chart's width keeps counting.
  const qsizetype count = 4'000'000;
  const QString text(count, u'W');
  Surface s;
  s.canvas.SetFont(ChartFont::Caption);
  const auto one = s.canvas.TextWidth(u"W");
  // With a W wider than 8 pixels, 4,000,000 of them exceed 36 million pixels, past 2^25 =
  // 33,554,432.
  ASSERT_GT(one, 8);
  EXPECT_EQ(s.canvas.TextWidth(text), count * one);
}

TEST(Text, TheMiddleOfAHugeCaptionShowsAtItsPlace) {
  // A caption far wider than the image, centred: the glyphs under the image are the ones
  // that lie there, whatever lies before them.
  const qsizetype count = 2'000'001;
  QString text(count, u'I');
  Surface huge(QSize(120, 20)), small(QSize(120, 20));
  huge.canvas.SetFont(ChartFont::Caption);
  small.canvas.SetFont(ChartFont::Caption);
  const auto one = huge.canvas.TextWidth(u"I");
  // With 2,000,001 glyphs starting one million widths to the left, glyph number 1,000,000 lands at
  // x = 0.
  huge.canvas.TextOut({-one * 1'000'000, 2}, text);
  // The small run covers the 120-pixel width with two glyphs to spare.
  small.canvas.TextOut({0, 2}, QString(120 / one + 2, u'I'));
  EXPECT_FALSE(huge.Black().empty());
  EXPECT_EQ(huge.Black(), small.Black());
}

struct ClipCase {
  const char* name;
  Point at;
};

class ClippedText : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedText, ShowsWhatAnUnclippedOneShowsThere) {
  // The same text on a large image, 100 pixels further in: the small image is a window on it.
  constexpr int kInset = 100;
  for (const ChartFont font : {ChartFont::Label, ChartFont::Caption}) {
    Surface small(QSize(60, 20)), large(QSize(60 + 2 * kInset, 20 + 2 * kInset));
    small.canvas.SetFont(font);
    large.canvas.SetFont(font);
    small.image.fill(kRed);
    large.image.fill(kRed);
    const Point at = GetParam().at;
    small.canvas.TextOut(at, u"Ljubljana Šč°");
    large.canvas.TextOut({at.x + kInset, at.y + kInset}, u"Ljubljana Šč°");
    // The small image must equal the 60 × 20 window of the large one that starts at the inset.
    EXPECT_EQ(small.image, large.image.copy(kInset, kInset, 60, 20))
        << DarkMap(small.image, small.image.rect());
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, ClippedText,
                         ::testing::Values(ClipCase{"Inside", {1, 2}}, ClipCase{"CutLeft", {-3, 2}},
                                           ClipCase{"CutFarLeft", {-41, 2}}, ClipCase{"CutRight", {40, 2}},
                                           ClipCase{"CutTop", {4, -6}}, ClipCase{"CutBottom", {4, 12}},
                                           ClipCase{"OnlyTheEnd", {-70, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
  ChartFont font;
  int scale;
};

class TextPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TextPlacement, EachCharacterStandsAtTheBitmapFontsAdvance) {
  // In the bitmap font a text is its characters written one by one at the sum of the
  // advances before them (the outline font of print pictures spaces them its own way).
  const QString text = QStringLiteral("Ljubljana 150 °C");
  const int k = GetParam().scale;
  QImage whole = BlankChartImage(QSize(130, 24) * k), single = whole;
  RasterCanvas wholeCanvas(whole, k), singleCanvas(single, k);
  wholeCanvas.SetFont(GetParam().font);
  singleCanvas.SetFont(GetParam().font);
  whole.fill(kRed);
  single.fill(kRed);
  wholeCanvas.TextOut({4, 3}, text);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Each character is drawn alone, at 4 plus the width of the text before it.
    singleCanvas.TextOut({4 + singleCanvas.TextWidth(QStringView(text).left(i)), 3},
                         QStringView(text).mid(i, 1));
  }
  EXPECT_EQ(whole, single);
  // The canvas's width agrees with the installed face's own Width for the same text.
  EXPECT_EQ(wholeCanvas.TextWidth(text), InstalledChartFaces()[GetParam().font].Width(text));
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextPlacement,
                         ::testing::Values(PlacementCase{ChartFont::Label, 1},
                                           PlacementCase{ChartFont::Caption, 1}),
                         [](const auto& info) {
                           // Test names read like "LabelAtScale1".
                           return std::string(info.param.font == ChartFont::Caption ? "Caption" : "Label") +
                                  "AtScale" + std::to_string(info.param.scale);
                         });

}  // namespace
}  // namespace tavorin
