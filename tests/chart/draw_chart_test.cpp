// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/draw_chart.h"
#include "chart/chart_error.h"
#include "chart/chart_fonts.h"
#include "chart/raster_canvas.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace tavorin {
namespace {

// Draws for real and notes where each text went.
class RecordingCanvas final : public ChartCanvas {
 public:
  struct Text {
    ChartFont font;
    Point at;
    QString text;
    std::int64_t width;
  };

  // The raster canvas is built from the caller's image, so that image must be built first and
  // outlive this canvas; Recorded declares the image before the canvas for this reason.
  explicit RecordingCanvas(QImage& image) : m_raster(image) {}

  // The texts are kept in the order of the TextOut calls, and the tests rely on that order: the
  // caption is expected as texts[0], and the mm unit comes before the °C unit.
  std::vector<Text> texts;

  void SetPenColor(QRgb color) override { m_raster.SetPenColor(color); }
  void SetPenWidth(int width) override { m_raster.SetPenWidth(width); }
  void SetBrushColor(QRgb color) override { m_raster.SetBrushColor(color); }
  // The font is remembered so that TextOut can tag each text with it; until the first SetFont
  // call, texts are tagged Label.
  void SetFont(ChartFont font) override {
    m_font = font;
    m_raster.SetFont(font);
  }
  void TextOut(Point at, QStringView text) override {
    // The width is measured with the current font before the text is drawn, so the tests can check
    // right alignment and centring from the width alone.
    texts.push_back({m_font, at, text.toString(), m_raster.TextWidth(text)});
    m_raster.TextOut(at, text);
  }
  std::int64_t TextWidth(QStringView text) override { return m_raster.TextWidth(text); }
  void MoveTo(Point to) override { m_raster.MoveTo(to); }
  void LineTo(Point to) override { m_raster.LineTo(to); }
  void Polyline(std::span<const Point> points) override { m_raster.Polyline(points); }
  void Rectangle(Point a, Point b) override { m_raster.Rectangle(a, b); }

  // Texts right of x = 223 or ending left of the axis: the tick numbers, by text.
  std::map<QString, Text> Numbers(bool left) const {
    std::map<QString, Text> numbers;
    for (const Text& t : texts) {
      bool isNumber = false;
      t.text.toInt(&isNumber);
      // Only texts that parse as integers count, negative ones such as "-10" included. The side is
      // chosen by comparing x with ChartLeft, and a repeated text on the same side keeps only its
      // last entry.
      if (isNumber && (t.at.x < ChartLeft) == left) numbers[t.text] = t;
    }
    return numbers;
  }

 private:
  RasterCanvas m_raster;
  ChartFont m_font = ChartFont::Label;
};

// The image member comes before the canvas, so it is constructed first and already exists when the
// canvas takes it.
struct Recorded {
  QImage image = BlankChartImage(QSize(ChartImageWidth, DefaultChartImageHeight));
  RecordingCanvas canvas{image};
};

// The Recorded is kept on the heap so it never moves after its canvas has been built from its own
// image.
std::unique_ptr<Recorded> Record(const ChartState& state) {
  auto recorded = std::make_unique<Recorded>();
  DrawChartOn(recorded->canvas, state);
  return recorded;
}

// ---- text positions ------------------------------------------------------------------

struct TickCase {
  int preset;
  std::vector<std::pair<int, int>> left;   // number, tick row
  std::vector<std::pair<int, int>> right;  // number, tick row
  friend void PrintTo(const TickCase& c, std::ostream* out) { *out << "preset " << c.preset; }
};

class TickNumbers : public ::testing::TestWithParam<TickCase> {};

// For each preset, the numbers must match in count and value. A left number ends 6 px before
// ChartLeft, a right number starts 6 px past RightAxisX, and both sit 5 px above their tick row. A
// dark tick pixel must lie on that row.
TEST_P(TickNumbers, StandBesideTheirTicks) {
  const TickCase& c = GetParam();
  const auto recorded = Record(ChartWith({}, {}, c.preset));
  const auto left = recorded->canvas.Numbers(true);
  const auto right = recorded->canvas.Numbers(false);
  ASSERT_EQ(left.size(), c.left.size());
  ASSERT_EQ(right.size(), c.right.size());
  for (const auto& [number, y] : c.left) {
    const auto& text = left.at(QString::number(number));
    // For example, with a width of 18 the text starts at ChartLeft - 24.
    EXPECT_EQ(text.at.x + text.width, ChartLeft - 6) << number;  // right-aligned, 6 px off the axis
    EXPECT_EQ(text.at.y, y - 5) << number;
    EXPECT_TRUE(IsDark(recorded->image.pixel(ChartLeft - 4, int(y)))) << "left tick at " << y;
  }
  for (const auto& [number, y] : c.right) {
    const auto& text = right.at(QString::number(number));
    EXPECT_EQ(text.at, (Point{RightAxisX + 6, y - 5})) << number;
    EXPECT_TRUE(IsDark(recorded->image.pixel(RightAxisX + 3, int(y)))) << "right tick at " << y;
  }
}

// Preset 1 steps 50 per 50 px on the left and 10 per 50 px on the right. Preset 3 steps 100 per 20
// px on the left. Preset 7 is not a known preset, so it shows no numbers at all.
INSTANTIATE_TEST_SUITE_P(
    Presets, TickNumbers,
    ::testing::Values(
        TickCase{1, {{0, 220}, {50, 170}, {100, 120}, {150, 70}}, {{0, 220}, {10, 170}, {20, 120}, {30, 70}}},
        TickCase{2,
                 {{0, 195}, {50, 170}, {100, 145}, {150, 120}, {200, 95}, {250, 70}, {300, 45}},
                 {{-10, 220}, {0, 195}, {10, 170}, {20, 145}, {30, 120}}},
        TickCase{3,
                 {{0, 220},
                  {100, 200},
                  {200, 180},
                  {300, 160},
                  {400, 140},
                  {500, 120},
                  {600, 100},
                  {700, 80},
                  {800, 60},
                  {900, 40}},
                 {{-30, 160}, {-20, 140}, {-10, 120}, {0, 100}, {10, 80}, {20, 60}, {30, 40}}},
        TickCase{7, {}, {}}),
    [](const auto& info) { return "Preset" + std::to_string(info.param.preset); });

TEST(Texts, InitialsUnitsAndCaptionStandInPlace) {
  ChartState state = ChartWith({}, {});
  state.caption = QStringLiteral("Ljubljana");
  const auto recorded = Record(state);
  std::vector<RecordingCanvas::Text> initials, units, captions;
  for (const auto& t : recorded->canvas.texts) {
    if (t.font == ChartFont::Caption)
      captions.push_back(t);
    else if (t.text.size() == 1 && t.text[0].isLetter())
      initials.push_back(t);
    else if (t.text == u"mm" || t.text == u"°C")
      units.push_back(t);
  }
  ASSERT_EQ(initials.size(), 12u);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(initials[n - 1].text, QString(QLatin1Char(MonthLetters[n - 1])));
    // Each month initial lies 15 px after the last: January at x 34, December at 34 + 15 * 11 =
    // 199, all on row 221.
    EXPECT_EQ(initials[n - 1].at, (Point{34 + 15 * (n - 1), 221}));
  }
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].at, (Point{2, 7}));
  EXPECT_EQ(units[1].at, (Point{224, 7}));
  ASSERT_EQ(captions.size(), 1u);
  // The caption is centred on x 122 with integer halving, as CaptionX computes it.
  EXPECT_EQ(captions[0].at, (Point{122 - captions[0].width / 2, NameY}));
  EXPECT_EQ(captions[0].width, 63);  // the 10-point strike emboldened, as GDI widens it
}

// Halving truncates, so both widths give the same start: 122 - 100 / 2 = 72, and 122 - 101 / 2 =
// 122 - 50 = 72.
TEST(Texts, CaptionsOneHundredAndOneHundredAndOnePixelsWideStartAtTheSameColumn) {
  const std::pair<const char16_t*, std::int64_t> cases[] = {{u"000000000000.", 100}, {u"00000000000%", 101}};
  for (const auto& [caption, width] : cases) {
    ChartState state = ChartWith({}, {});
    state.caption = QString::fromUtf16(caption);
    const auto recorded = Record(state);
    const auto& texts = recorded->canvas.texts;
    ASSERT_FALSE(texts.empty());
    ASSERT_EQ(texts[0].font, ChartFont::Caption);
    EXPECT_EQ(texts[0].width, width);
    EXPECT_EQ(texts[0].at, (Point{72, NameY}));
  }
}

TEST(Texts, CaptionCentring) {
  // Worked cases: width 1 gives 122 - 0 = 122, width 245 gives 122 - 122 = 0, and width 1 000 000
  // goes far negative, because nothing clamps the result.
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 122}, {1, 122}, {2, 121}, {100, 72}, {101, 72}, {244, 0}, {245, 0}, {1'000'000, 122 - 500'000}};
  for (const auto& [width, x] : cases) EXPECT_EQ(CaptionX(width), x) << width;
}

// ---- whole charts --------------------------------------------------------------------

TEST(DrawChart, AnUnknownPresetDrawsNoTicksWithTheLastParameters) {
  ChartState state = ChartWith({u"10"}, {u"50"}, 2);
  // With ScaleMode set to 7, no tick or tick number is drawn, yet the bars still use preset 2's
  // zero row 195. Its 50 mm precipitation rises 25 px, to row 170.
  state.ScaleMode = 7;  // as after reading a file; the parameters stay those of preset 2
  const auto recorded = Record(state);
  EXPECT_TRUE(recorded->canvas.Numbers(true).empty());
  EXPECT_TRUE(recorded->canvas.Numbers(false).empty());
  EXPECT_FALSE(IsDark(recorded->image.pixel(ChartLeft - 2, 170)));
  // Zero line at preset 2's 195, January's bar top at 195 - 25.
  EXPECT_TRUE(IsDark(recorded->image.pixel(100, 195)));
  EXPECT_TRUE(IsDark(recorded->image.pixel(35, 170)));
}

TEST(DrawChart, StartsFromABlankImageOfTheRequestedSize) {
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // The 10 by 10 black picture is replaced by a white one of the requested size, which the two
  // corner pixels check.
  DrawChart(ChartWith({}, {}), QSize(ChartImageWidth, 150), picture);
  EXPECT_EQ(picture.size(), QSize(ChartImageWidth, 150));
  EXPECT_EQ(picture.pixel(243, 149), 0xffffffffu);
  EXPECT_EQ(picture.pixel(0, 0), 0xffffffffu);
}

TEST(DrawChart, ExtremeValuesAreCutOffAtTheEdges) {
  ChartState state;
  for (int n = 1; n <= 12; ++n) {
    // The values alternate by month. Odd months get temperature 1e15 and precipitation -1e15, and
    // even months get the reverse, so February's bar overshoots the top and January's overshoots
    // the bottom.
    Cell(state, n, TemperatureRow) = n % 2 ? QStringLiteral("1e15") : QStringLiteral("-1e15");
    Cell(state, n, PrecipitationRow) = n % 2 ? QStringLiteral("-1e15") : QStringLiteral("1e15");
  }
  QImage picture;
  DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
  // February's bar reaches past the top: its sides run the whole way up.
  for (int y = 0; y <= 220; ++y) EXPECT_TRUE(IsDark(picture.pixel(MonthX(2) - 8, y))) << y;
  // January's reaches past the bottom.
  EXPECT_TRUE(IsDark(picture.pixel(MonthX(1) - 8, 290)));
}

TEST(DrawChart, AFloatErrorStopsAtTheBadValueAndKeepsWhatWasDrawn) {
  // March precipitation cannot be drawn: January's and February's bars are there, the
  // rest and the temperature line are not.
  const ChartState state = ChartWith({u"20", u"20", u"20"}, {u"100", u"100", u"1e400", u"100"});
  QImage picture;
  // The picture already has its full size when the error escapes, so what was drawn before the bad
  // value stays.
  EXPECT_THROW(DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture), ChartFloatError);
  ASSERT_EQ(picture.size(), QSize(ChartImageWidth, DefaultChartImageHeight));
  // A 100 mm bar tops out at row 120 here.
  EXPECT_TRUE(IsDark(picture.pixel(MonthX(1), 120)));  // January's top edge
  EXPECT_TRUE(IsDark(picture.pixel(MonthX(2), 120)));
  EXPECT_FALSE(IsDark(picture.pixel(MonthX(4), 120)));  // April's never came
  EXPECT_TRUE(IsDark(picture.pixel(MonthX(1), 220)));   // axes and zero line came first
}

TEST(DrawChart, ATemperatureErrorLeavesTheLineUpToTheMonthBefore) {
  // At 10 °C the line runs along row 170. April's 1e19 throws before the March-to-April segment is
  // drawn, so the pixel just past the midpoint of that segment stays light.
  const ChartState state = ChartWith({u"10", u"10", u"10", u"1e19", u"10"}, {});
  QImage picture;
  EXPECT_THROW(DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture), ChartFloatError);
  EXPECT_TRUE(IsDark(picture.pixel(MonthX(2), 170)));
  EXPECT_TRUE(IsDark(picture.pixel(MonthX(3), 170)));
  EXPECT_FALSE(IsDark(picture.pixel((MonthX(3) + MonthX(4)) / 2 + 3, 170)));
}

}  // namespace
}  // namespace tavorin
