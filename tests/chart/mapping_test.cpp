// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/mapping.h"
#include "chart/canvas.h"
#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart/geometry.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavorin {
namespace {

// ---- cell text conversion ------------------------------------------------------------

struct NumberCase {
  // The cell text as typed; it may use a comma or a point as the decimal mark.
  const char16_t* text;
  // The exact double the text must give; the test compares with EXPECT_EQ, so no tolerance is
  // allowed.
  double value;
};

class ValidCellText : public ::testing::TestWithParam<NumberCase> {};

// A text that converts counts as valid and yields its value. This holds for the empty text too,
// which is valid and yields 0.
TEST_P(ValidCellText, ConvertsToItsValue) {
  const CellValue cell = ConvertCellText(GetParam().text);
  EXPECT_TRUE(cell.isValid());
  EXPECT_EQ(cell.value, GetParam().value);
}

// Accepted forms: leading blanks, one optional sign, either decimal mark with digits on one or
// both sides, leading zeros, and an exponent with e or E. Results below the smallest double are
// valid and become 0 rather than OutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ValidCellText,
    ::testing::Values(NumberCase{u"", 0.0}, NumberCase{u"0", 0.0}, NumberCase{u"25", 25.0},
                      NumberCase{u"12,5", 12.5}, NumberCase{u"12.5", 12.5}, NumberCase{u"-1,1", -1.1},
                      NumberCase{u"+7", 7.0}, NumberCase{u"5.", 5.0}, NumberCase{u".5", 0.5},
                      NumberCase{u",5", 0.5}, NumberCase{u"5,", 5.0}, NumberCase{u"   3", 3.0},
                      NumberCase{u" -0,3", -0.3}, NumberCase{u"1e3", 1000.0}, NumberCase{u"1E+3", 1000.0},
                      NumberCase{u"2,5e-1", 0.25}, NumberCase{u"-0", 0.0}, NumberCase{u"1e308", 1e308},
                      NumberCase{u"1e-400", 0.0},  // below the smallest double: zero
                      NumberCase{u"0.000000000000000000000000000000000001e-300", 0.0},
                      NumberCase{u"0001", 1.0}));

class InvalidCellText : public ::testing::TestWithParam<const char16_t*> {};

// Unconvertible text is marked Invalid, and its value is 0. This is why the Mapping cases "abc"
// and "1,2,3" land on the zero row 220.
TEST_P(InvalidCellText, IsMarkedAndDrawsAsZero) {
  const CellValue cell = ConvertCellText(GetParam());
  EXPECT_EQ(cell.kind, CellTextKind::Invalid);
  EXPECT_FALSE(cell.isValid());
  EXPECT_EQ(cell.value, 0.0);
}

// Rejected forms: a trailing blank, a leading tab, two marks, a bare sign or mark, an exponent
// without digits, inf/nan, hexadecimal, non-ASCII digits, and any trailing character.
INSTANTIATE_TEST_SUITE_P(NotNumbers, InvalidCellText,
                         ::testing::Values(u"1,2,3", u"12.5x", u"-3 ", u"abc", u" ", u"-", u"+", u".", u",",
                                           u"1e", u"1e+", u"e5", u"1,5.5", u"1..2", u"--1", u"+-1", u"\t1",
                                           u"1 000", u"inf", u"nan", u"NaN", u"0x10",
                                           u"١٢",  // Arabic-Indic digits are no digits
                                           u"1e5.5", u"5%"));

// Text that is well formed but lies beyond a double is OutOfRange, not Invalid. This includes an
// exponent too long for any integer.
TEST(CellText, BeyondTheRangeOfADoubleIsOutOfRange) {
  for (const char16_t* text :
       {u"1e400", u"-1e400", u"1e309", u"179769313486231590000e290", u"1e99999999999999999999"}) {
    // Streaming the text makes a failing case name its input.
    EXPECT_EQ(ConvertCellText(text).kind, CellTextKind::OutOfRange) << QString::fromUtf16(text);
  }
}

// ---- rounding ------------------------------------------------------------------------

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  // 212.5, 217.5 and 82.5 are the exact ties the Mapping cases produce. The last case is only a
  // tie if Extended keeps 64 significant bits; in a double, 2^62 + 0.5 would already have rounded
  // to 2^62.
  const std::pair<Extended, Extended> cases[] = {{0.5, 0.0},
                                                 {1.5, 2.0},
                                                 {2.5, 2.0},
                                                 {-0.5, -0.0},
                                                 {-1.5, -2.0},
                                                 {-2.5, -2.0},
                                                 {212.5, 212.0},
                                                 {217.5, 218.0},
                                                 {82.5, 82.0},
                                                 {2.4999, 2.0},
                                                 {2.5001, 3.0},
                                                 {-2.5001, -3.0},
                                                 {Extended(0x1p62) + Extended(0.5), 0x1p62}};
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero result is not checked here.
  for (const auto& [x, expected] : cases) EXPECT_EQ(RoundHalfEven(x), expected) << static_cast<double>(x);
}

// ---- presets -------------------------------------------------------------------------

// Where the drawing puts what follows the scale: the zero line of precipitation, the bars'
// tops and the temperature line's points.
class ScaledRows final : public ChartCanvas {
 public:
  // The y rows each call recorded, in drawing order, so a test can compare them against whole
  // vectors.
  std::vector<std::int64_t> zeroLines, barTops, linePoints;

  // Styling and text output are ignored; only geometry is recorded.
  void SetPenColor(QRgb) override {}
  void SetPenWidth(int) override {}
  void SetBrushColor(QRgb) override {}
  void SetFont(ChartFont) override {}
  void TextOut(Point, QStringView) override {}
  // A fixed width of 6 per character keeps the layout independent of any installed font.
  std::int64_t TextWidth(QStringView text) override { return 6 * text.size(); }
  // MoveTo and LineTo both record their y. The expectation of exactly MonthCount points checks
  // that only the temperature line is drawn with these calls.
  void MoveTo(Point to) override { linePoints.push_back(to.y); }
  void LineTo(Point to) override { linePoints.push_back(to.y); }
  // Only a horizontal two-point polyline from ChartLeft to RightAxisX counts as the zero line;
  // axes and ticks fall through.
  void Polyline(std::span<const Point> points) override {
    if (points.size() == 2 && points[0].x == ChartLeft && points[1].x == RightAxisX &&
        points[0].y == points[1].y)
      zeroLines.push_back(points[0].y);
  }
  // Every rectangle counts as a bar, and its top is the y of the first corner. MonthCount equal
  // tops therefore also checks that nothing else is drawn as a rectangle.
  void Rectangle(Point corner, Point) override { barTops.push_back(corner.y); }
};

TEST(Presets, HaveTheirParameters) {
  // 10 °C and 100 mm every month, on the rows each preset's scale gives, worked out by hand:
  // the zero rows less 10 times the pixels a degree and 100 times the pixels a millimetre.
  struct Rows {
    int preset;
    // For preset 1: 220 - 100 × 1 px/mm = 120, and 220 - 10 × 5 px/° = 170. Preset 3 puts the
    // temperature zero at row 100 with 2 px/°, which gives 80.
    std::int64_t zeroLine, hundredMillimetres, tenDegrees;
  };
  // The chart is taken by value, so each preset starts from its own fresh copy. Every month is
  // filled before drawing onto the recording canvas.
  const auto drawn = [](ChartState chart) {
    for (int month = 1; month <= MonthCount; ++month) {
      Cell(chart, month, TemperatureRow) = QStringLiteral("10");
      Cell(chart, month, PrecipitationRow) = QStringLiteral("100");
    }
    ScaledRows rows;
    DrawChartOn(rows, chart);
    return rows;
  };
  for (const Rows& expected : {Rows{1, 220, 120, 170}, Rows{2, 195, 145, 170}, Rows{3, 220, 200, 80}}) {
    // The empty lists leave all cells blank; the lambda then fills them.
    const ScaledRows rows = drawn(ChartWith({}, {}, expected.preset));
    EXPECT_EQ(rows.zeroLines, std::vector<std::int64_t>{expected.zeroLine}) << "preset " << expected.preset;
    EXPECT_EQ(rows.barTops, std::vector<std::int64_t>(MonthCount, expected.hundredMillimetres))
        << "preset " << expected.preset;
    EXPECT_EQ(rows.linePoints, std::vector<std::int64_t>(MonthCount, expected.tenDegrees))
        << "preset " << expected.preset;
  }
  // A new chart is drawn as the first preset.
  const ScaledRows fresh = drawn(ChartState{});
  EXPECT_EQ(fresh.zeroLines, std::vector<std::int64_t>{220});
  EXPECT_EQ(fresh.barTops, std::vector<std::int64_t>(MonthCount, 120));
  EXPECT_EQ(fresh.linePoints, std::vector<std::int64_t>(MonthCount, 170));
  // Modes 0, -1, 4 and 7 have no preset, so PresetParams gives an empty result for them.
  for (int mode : {0, -1, 4, 7}) EXPECT_FALSE(PresetParams(mode)) << mode;
}

TEST(Presets, AnUnknownModeKeepsThePreviousParameters) {
  ScaleParams params;
  // A known mode is applied and reported with true.
  ASSERT_TRUE(ApplyScaleMode(3, params));
  // An unknown mode returns false and must leave params as they were. The next two lines check
  // this, including that PresetOf still recognises preset 3.
  EXPECT_FALSE(ApplyScaleMode(7, params));
  EXPECT_EQ(params, PresetParams(3));
  EXPECT_EQ(PresetOf(params), 3);
}

// ---- mapping -------------------------------------------------------------------------

enum class Scale { Temperature, Precipitation };

struct MappingCase {
  int preset;
  Scale scale;
  const char16_t* text;
  std::int64_t y;
};

// Lets gtest print a failing case as preset, scale and text instead of raw bytes.
void PrintTo(const MappingCase& c, std::ostream* out) {
  *out << "preset " << c.preset << (c.scale == Scale::Temperature ? " temperature " : " precipitation ")
       << QString::fromUtf16(c.text).toStdString();
}

class Mapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(Mapping, PlacesTheText) {
  const MappingCase& c = GetParam();
  // Dereferenced without a check; every case below uses presets 1 to 3, which have parameters.
  const ScaleParams params = *PresetParams(c.preset);
  const std::int64_t y =
      c.scale == Scale::Temperature ? TemperatureToY(c.text, params) : PrecipitationToY(c.text, params);
  EXPECT_EQ(y, c.y);
}

// Rows follow y = zero - value × pixels per unit, rounded half to even. For example, preset 1 with
// 12,5 °C gives 220 - 62.5 = 157.5, which rounds to 158. Preset 2 with 350 mm gives 195 - 175 =
// 20.
INSTANTIATE_TEST_SUITE_P(
    Presets, Mapping,
    ::testing::Values(
        MappingCase{1, Scale::Temperature, u"1", 215}, MappingCase{1, Scale::Temperature, u"", 220},
        MappingCase{1, Scale::Precipitation, u"", 220},
        MappingCase{1, Scale::Temperature, u"1,5", 212},  // 212.5 to even
        MappingCase{1, Scale::Temperature, u"0,5", 218},  // 217.5 to even
        MappingCase{1, Scale::Temperature, u"20", 120}, MappingCase{1, Scale::Temperature, u"10", 170},
        MappingCase{1, Scale::Precipitation, u"100", 120}, MappingCase{1, Scale::Temperature, u"12,5", 158},
        MappingCase{1, Scale::Temperature, u"12.5", 158},
        MappingCase{1, Scale::Temperature, u"abc", 220},  // invalid draws at zero
        MappingCase{1, Scale::Precipitation, u"1,2,3", 220}, MappingCase{2, Scale::Temperature, u"-10", 220},
        MappingCase{2, Scale::Precipitation, u"350", 20}, MappingCase{2, Scale::Precipitation, u"", 195},
        MappingCase{2, Scale::Temperature, u"", 195}, MappingCase{3, Scale::Temperature, u"-30", 160},
        MappingCase{3, Scale::Precipitation, u"300", 160}, MappingCase{3, Scale::Temperature, u"15", 70},
        MappingCase{3, Scale::Precipitation, u"750", 70}, MappingCase{3, Scale::Temperature, u"", 100},
        MappingCase{3, Scale::Precipitation, u"", 220},
        // 12.5 times the double nearest 0.2 lies just above 2.5: just below 217.5.
        MappingCase{3, Scale::Precipitation, u"12,5", 217},
        // Positions beyond 32 bits are kept whole.
        MappingCase{1, Scale::Precipitation, u"1e15", 220 - 1'000'000'000'000'000},
        MappingCase{1, Scale::Temperature, u"-1e15", 220 + 5'000'000'000'000'000},
        MappingCase{1, Scale::Precipitation, u"-9e18", 9'000'000'000'000'000'220},
        MappingCase{1, Scale::Precipitation, u"1e-400", 220}));

TEST(Mapping, ValuesAndPositionsBeyondRangeRaiseTheFloatError) {
  const ScaleParams params;
  for (const char16_t* text : {u"1e400", u"-1e309", u"1e19", u"-2e18", u"1e308"}) {
    // The lambda discards the result so EXPECT_THROW gets a plain statement.
    const auto temperature = [&] { TemperatureToY(text, params); };
    // Text that will not convert and values whose row leaves 64 bits raise the same
    // ChartFloatError. OutOfRange text is never drawn at zero the way Invalid text is.
    EXPECT_THROW(temperature(), ChartFloatError) << QString::fromUtf16(text);
  }
  // 9.3e18 mm lies beyond a 64-bit row; 9e18 still fits.
  EXPECT_THROW(PrecipitationToY(u"9.3e18", params), ChartFloatError);
  EXPECT_NO_THROW(PrecipitationToY(u"9e18", params));
}

TEST(Mapping, TheFloatErrorNamesTheText) {
  try {
    TemperatureToY(u"1e400", ScaleParams{});
    // Reached only if no exception was thrown.
    FAIL() << "no error";
  } catch (const ChartFloatError& error) {
    // The offending text appears in the message between » and «.
    EXPECT_TRUE(error.message().contains(QStringLiteral("»1e400«"))) << error.message();
  }
}

TEST(Mapping, ThePositionLimitIsExact) {
  // 220 - v lies on the edges of the 64-bit range.
  EXPECT_EQ(MapToY(0, -0x1p63 + 0x1p11, 1.0), std::int64_t{0x7FFFFFFFFFFFF800});
  // 2^63 is one past the int64 maximum, so no row results.
  EXPECT_FALSE(MapToY(0, -0x1p63, 1.0));
  // -2^63 is the int64 minimum itself and is still returned.
  EXPECT_EQ(MapToY(0, 0x1p63, 1.0), std::numeric_limits<std::int64_t>::min());
  // One below the minimum gives no row; the limit is checked on both ends.
  EXPECT_FALSE(MapToY(-1, 0x1p63, 1.0));
}

}  // namespace
}  // namespace tavorin
