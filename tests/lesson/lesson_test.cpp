// SPDX-License-Identifier: GPL-3.0-or-later
// What a lesson reads off a chart: figures, the climate type and values beyond the axes.

#include "chart_file/chart_file.h"
#include "lesson/beyond_axes.h"
#include "lesson/cell_text.h"
#include "lesson/chart_reading.h"
#include "lesson/climate_key.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

namespace tavorin {
using namespace Qt::StringLiterals;

namespace {

using Months = std::array<double, MonthCount>;

// Builds a chart from cell texts. QStringList::value returns an empty QString past the end of the
// list, so shorter lists, including empty ones, leave the remaining months empty.
ChartState ChartOf(const QStringList& t, const QStringList& p, int preset = 1) {
  ChartState chart;
  for (int i = 0; i < MonthCount; ++i) {
    // Cells keep the text exactly as given, so commas, blanks and empty strings reach the code
    // under test just as typed.
    chart.temperatures[std::size_t(i)] = t.value(i);
    chart.precipitation[std::size_t(i)] = p.value(i);
  }
  // Both the recorded preset and its axis parameters are set, so the chart's axes match the preset
  // the beyond-axes cases name.
  chart.ScaleMode = preset;
  ApplyScaleMode(preset, chart.params);
  return chart;
}

// ---- The key, each branch on both sides of its threshold ----

// A temperate year, warmest in July: Apr–Sep is its summer; Tann 9,9.
constexpr Months kTemperate{0, 1, 5, 10, 15, 18, 20, 19, 15, 10, 5, 1};
// Warmest in July, Tann 16, Tmin 10, Tmax 22.
constexpr Months kWarm{10, 12, 14, 16, 18, 20, 22, 20, 18, 16, 14, 12};
// With With below, this builds a year that differs from a flat one in a single month, which is how
// most threshold cases are made.
constexpr Months Flat(double v) { return {v, v, v, v, v, v, v, v, v, v, v, v}; }
// The month is 1-based, so 7 changes July. m is a copy, so constants such as kTemperate stay
// unchanged.
constexpr Months With(Months m, int month, double v) {
  m[std::size_t(month - 1)] = v;
  return m;
}

// name becomes the gtest case name, t and p are the twelve monthly means, and code is the expected
// type.
struct KeyCase {
  const char* name;
  Months t, p;
  const char* code;
};

// Lets gtest print a failing parameter by its name instead of dumping the structure's bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class ClimateKeyCase : public ::testing::TestWithParam<KeyCase> {};

// Measures first, then classifies. The code is compared as std::string so a failure shows both
// codes as text.
TEST_P(ClimateKeyCase, GivesItsType) {
  EXPECT_EQ(ClassifyClimate(MeasureClimate(GetParam().t, GetParam().p)).code.toStdString(), GetParam().code);
}

// Each pair of cases sits on both sides of one threshold: one value lies exactly at it and the
// other lies 0,1 beyond it. For example, in DryBelowTenPth Tann is 20, so Pth is 54 and ten times
// Pth is 540. Twelve months of 45 mm sum to 540, which is not dry, so the type is Aw. January at
// 44,9 brings the sum to 539,9, which gives BSh.
const KeyCase kKeyCases[] = {
    // E: Tmax below 10, EF below 0; decided before B.
    {"TmaxZeroIsTundra", With(Flat(-10), 7, 0), Flat(30), "ET"},
    {"TmaxBelowZeroIsFrost", With(Flat(-10), 7, -0.1), Flat(30), "EF"},
    {"TmaxJustBelowTenIsPolar", {-2, -2, 0, 3, 6, 9, 9.9, 9, 6, 3, 0, -2}, Flat(80), "ET"},
    {"TmaxTenIsNotPolar", {-2, -2, 0, 3, 6, 9, 10, 9, 6, 3, 0, -2}, Flat(80), "Cfc"},
    {"PolarBeforeDry", Flat(5), Flat(0), "ET"},
    // B with an even year: Pth = 2 Tann + 14 = 54.
    {"DryBelowTenPth", Flat(20), With(Flat(45), 1, 44.9), "BSh"},
    {"NotDryAtTenPth", Flat(20), Flat(45), "Aw"},
    {"DesertBelowFivePth", Flat(20), With(Flat(22.5), 1, 22.4), "BWh"},
    {"SteppeAtFivePth", Flat(20), Flat(22.5), "BSh"},
    {"HotAtTann18", Flat(18), Flat(10), "BWh"},
    {"ColdBelowTann18", Flat(17.9), Flat(10), "BWk"},
    // Two thirds in summer: Pth = 2 Tann + 28 = 60; one tenth less: 46.
    {"TwoThirdsInSummer", kWarm, {30, 30, 30, 60, 60, 60, 60, 60, 60, 30, 30, 30}, "BSk"},
    {"LessThanTwoThirdsInSummer", kWarm, {30, 30, 30, 60, 60, 60, 60, 60, 59.9, 30.1, 30, 30}, "Cfa"},
    // Two thirds in winter: Pth = 2 Tann = 32; one tenth less: 46.
    {"TwoThirdsInWinter", kWarm, {50, 50, 50, 20, 20, 20, 20, 30, 30, 50, 40, 40}, "Cfa"},
    {"LessThanTwoThirdsInWinter", kWarm, {49.9, 50, 50, 20.1, 20, 20, 20, 30, 30, 50, 40, 40}, "BSk"},
    // A: Tmin 18; Af at Pmin 60; Am at 25 (100 - Pmin); As only where the summer's driest month is
    // below 60 mm and drier than the winter's, Aw otherwise.
    {"TminEighteenIsTropical", Flat(18), Flat(100), "Af"},
    {"TminBelowEighteenIsTemperate", With(Flat(18), 1, 17.9), Flat(100), "Cfb"},
    {"PminSixtyIsRainforest", Flat(25), Flat(60), "Af"},
    {"DrySummerMonthIsAs", Flat(25), With(Flat(60), 7, 59.9), "As"},
    {"DryWinterMonthIsAw", Flat(25), With(Flat(60), 1, 59.9), "Aw"},
    {"SummerDrierThanWinterIsAs", Flat(25), With(With(Flat(100), 7, 40), 1, 50), "As"},
    {"SummerAsDryAsWinterIsAw", Flat(25), With(With(Flat(100), 7, 50), 1, 50), "Aw"},
    {"WinterDrierThanDrySummerIsAw", Flat(25), With(With(Flat(100), 7, 50), 1, 40), "Aw"},
    {"MonsoonAtTheLine", Flat(25), With(Flat(180), 1, 20), "Am"},
    {"BelowTheMonsoonLine", Flat(25), With(With(Flat(180), 1, 20), 2, 179.9), "Aw"},
    // C and D at -3 °C; d at -38 °C.
    {"TminMinusThreeIsSnow", {-3, -2, 0, 3, 6, 9, 10, 9, 6, 3, 0, -2}, Flat(80), "Dfc"},
    {"TminAboveMinusThreeIsTemperate", {-2.9, -2, 0, 3, 6, 9, 10, 9, 6, 3, 0, -2}, Flat(80), "Cfc"},
    {"TminMinus38IsVeryCold", {-38, -30, -20, -5, 5, 12, 15, 12, 5, -5, -20, -35}, Flat(80), "Dfd"},
    {"TminAboveMinus38", {-37.9, -30, -20, -5, 5, 12, 15, 12, 5, -5, -20, -35}, Flat(80), "Dfc"},
    // a at Tmax 22; b with four months of 10 °C.
    {"Tmax22IsHotSummer", With(kTemperate, 7, 22), Flat(80), "Cfa"},
    {"TmaxBelow22IsWarmSummer", With(kTemperate, 7, 21.9), Flat(80), "Cfb"},
    {"FourWarmMonths", {0, 0, 0, 0, 5, 10, 15, 10, 10, 5, 0, 0}, Flat(80), "Cfb"},
    {"ThreeWarmMonths", {0, 0, 0, 0, 5, 10, 15, 10, 9.9, 5, 0, 0}, Flat(80), "Cfc"},
    // s: the driest summer month below 40 and a third of the wettest winter month.
    {"DrySummerBelow40", kTemperate, {130, 130, 130, 50, 50, 50, 39.9, 50, 50, 130, 130, 130}, "Csb"},
    {"DrySummerAt40", kTemperate, {130, 130, 130, 50, 50, 50, 40, 50, 50, 130, 130, 130}, "Cfb"},
    {"WinterMaxAboveThreeTimes", kTemperate, {90.1, 90, 90, 50, 50, 50, 30, 50, 50, 90, 90, 90}, "Csb"},
    {"WinterMaxAtThreeTimes", kTemperate, {90, 90, 90, 50, 50, 50, 30, 50, 50, 90, 90, 90}, "Cfb"},
    // w: the wettest summer month above ten times the driest winter month.
    {"SummerMaxAboveTenTimes", kTemperate, {10, 20, 20, 100, 100, 100, 100.1, 100, 100, 20, 20, 20}, "Cwb"},
    {"SummerMaxAtTenTimes", kTemperate, {10, 20, 20, 100, 100, 100, 100, 100, 100, 20, 20, 20}, "Cfb"},
    // The southern hemisphere: October–March is its summer.
    {"SouthernDrySummer",
     {22, 21, 19, 16, 13, 11, 10, 11, 13, 15, 18, 20},
     {20, 20, 30, 80, 120, 130, 130, 120, 90, 60, 40, 25},
     "Csa"},
};

// The name generator turns each case name into the test suffix. These names hold only letters and
// digits, so gtest accepts them.
INSTANTIATE_TEST_SUITE_P(AtThresholds, ClimateKeyCase, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Named places with their published types ----

// Savanna and monsoon places: the rain in summer, the winter drier than the summer's driest month.
const KeyCase kPlaces[] = {
    // Mumbai: the monthly values of the report that found the fault, which names no station or
    // period. Published type Aw/Am (Wikipedia, "Climate of Mumbai"); Am is ruled out by
    // 2373,6 mm < 25 (100 - 0,1).
    {"Mumbai",
     {24.3, 25.0, 27.0, 28.7, 30.1, 29.2, 27.8, 27.4, 27.8, 28.9, 28.0, 26.0},
     {0.6, 0.3, 0.1, 0.7, 12.4, 512.0, 873.8, 551.1, 324.4, 80.2, 13.9, 4.1},
     "Aw"},
    // Kolkata, daily mean 1971–1990 (NOAA) and rainfall (Hong Kong Observatory), the table
    // "Climate data for Kolkata (1971–1990)" as found at
    // https://nshmpgmedia2013.blogspot.com/2013/11/the-delicious-kolkata.html. Published type
    // Aw: https://en.wikipedia.org/wiki/Climate_of_Kolkata.
    {"Kolkata",
     {20.1, 23.0, 27.6, 30.2, 30.7, 30.3, 29.2, 29.1, 29.1, 28.2, 24.9, 20.8},
     {11, 30, 35, 60, 142, 288, 411, 349, 288, 143, 26, 17},
     "Aw"},
    // Bamako and Dar es Salaam (south of the equator, its summer October–March): JMA ClimatView
    // normals 1991–2020, stations BAMAKO/SENOU (61291) and DAR ES SALAAM INT (63894), as a public
    // repository's station table copies them with their JMA addresses
    // (https://ds.data.jma.go.jp/tcc/tcc/products/climate/climatview/graph_mkhtml_nrm.php?m=1&n=61291,
    // ...&n=63894); not checked against JMA's pages. Published type Aw at both stations in the
    // same table: Beck et al. (2023), 1991–2020 Köppen–Geiger map at 0,1°, doi:10.1038/s41597-023-02549-6.
    {"Bamako",
     {25, 28.1, 30.9, 32.4, 31.4, 28.8, 26.4, 25.6, 26.1, 27.2, 26.8, 25.2},
     {0.4, 0, 5.4, 14.8, 72.3, 116.5, 239.3, 270.3, 176.1, 54.3, 1.9, 0},
     "Aw"},
    {"DarEsSalaam",
     {28.2, 28.2, 27.7, 26.7, 26, 24.6, 23.8, 24.1, 24.9, 26.1, 26.9, 27.9},
     {53.4, 66, 167.6, 259.5, 162.8, 22, 16.5, 15.3, 21.8, 79, 121.7, 135.2},
     "Aw"},
};

// The published places share the fixture but use another instantiation prefix, so their names
// cannot clash with the threshold cases.
INSTANTIATE_TEST_SUITE_P(PublishedPlaces, ClimateKeyCase, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases above reach every line of the key.
TEST(ClimateKey, EveryRuleIsReachedByACase) {
  // Each code adds one tuple per letter, for example "Cfb" gives (0,C,C), (1,C,f) and (2,C,b). A
  // letter counts only together with its position and the group letter it follows.
  std::set<std::tuple<int, char, char>> reached;  // step, group, letter
  // Only the threshold cases are counted; the published places do not add coverage here.
  for (const KeyCase& c : kKeyCases) {
    const std::string code = c.code;
    for (std::size_t i = 0; i < code.size(); ++i) reached.insert({int(i), code[0], code[i]});
  }
  // A rule listed for several groups is reached when any of those groups shows its letter at the
  // rule's step. A rule's meaning must also be non-empty, since the type's meanings are built from
  // it.
  for (const KeyRule& rule : kClimateKey) {
    bool found = false;
    // count returns 0 or 1, and the || stops looking once one group has matched.
    for (const char group : rule.groups) found = found || reached.count({int(rule.step), group, rule.letter});
    // The message names the rule's letter, groups and condition, so an unreached rule can be found
    // without a debugger.
    EXPECT_TRUE(found) << rule.letter << " of " << rule.groups << ": " << rule.condition;
    EXPECT_FALSE(rule.meaning.empty());
  }
}

// Cfb has three letters and yields three meanings in the same order. Joining them with '|' checks
// both the count and the order in one comparison.
TEST(ClimateKey, MeaningsAreSaidLetterByLetter) {
  const ClimateType type = ClassifyClimate(MeasureClimate(kTemperate, Flat(80)));
  EXPECT_EQ(type.code, QStringLiteral("Cfb"));
  EXPECT_EQ(type.meanings.join(u'|'), QStringLiteral("zmerno toplo podnebje|vlažno vse leto|toplo poletje"));
}

// ---- The figures ----

struct NumberCase {
  // value is the number to format, decimals is the number of places wanted, and text is the exact
  // expected output.
  double value;
  int decimals;
  const char* text;
};

class Rounding : public ::testing::TestWithParam<NumberCase> {};

// 1.45 as a double lies just below 1,45, yet the expected text is 1,5. -0.04 must come out as 0,0
// with no minus sign.
TEST_P(Rounding, HalvesAwayFromZeroWithTheComma) {
  EXPECT_EQ(FormatNumber(GetParam().value, GetParam().decimals).toStdString(), GetParam().text);
}

// There is no name generator here, so gtest numbers these cases.
INSTANTIATE_TEST_SUITE_P(Figures, Rounding,
                         ::testing::Values(NumberCase{1.45, 1, "1,5"}, NumberCase{-1.45, 1, "-1,5"},
                                           NumberCase{0.05, 1, "0,1"}, NumberCase{-0.04, 1, "0,0"},
                                           NumberCase{2.25, 1, "2,3"}, NumberCase{1234.5, 0, "1235"},
                                           NumberCase{-0.5, 0, "-1"}, NumberCase{11.4166, 1, "11,4"},
                                           NumberCase{1.5e15, 1, "1,5e+15"}));

// Each case gives two rows of cell texts and what the window shows for them.
struct FigureCase {
  const char* name;
  QStringList t, p;
  std::vector<const char*> values;  // the seven figures as the window shows them
  const char* tooltip;              // of the temperature figures
};

std::ostream& operator<<(std::ostream& out, const FigureCase& c) { return out << c.name; }

class FigureTexts : public ::testing::TestWithParam<FigureCase> {};

// The lines come out in a fixed order: mean, annual precipitation, range, warmest, coldest,
// wettest, driest. The label is printed on failure to show which figure differs.
TEST_P(FigureTexts, AreShownWithUnitAndComma) {
  const std::vector<FigureLine> lines = FigureLines(ComputeFigures(ChartOf(GetParam().t, GetParam().p)));
  ASSERT_EQ(lines.size(), GetParam().values.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].value.toStdString(), GetParam().values[i]) << lines[i].label.toStdString();
  // Only the first line's tooltip is checked. It lists the temperature cells without a number and
  // is empty when there are none.
  EXPECT_EQ(lines[0].tooltip.toStdString(), GetParam().tooltip);
}

// The mean of 1 to 12 is 78 / 12 = 6,5, the sum is 78 and the range is 12 - 1 = 11.
const QStringList kTwelve{QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),
                          QStringLiteral("4"),  QStringLiteral("5"),  QStringLiteral("6"),
                          QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("9"),
                          QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};

// Takes the list by value and replaces one 1-based month, so the shared kTwelve stays as it is.
QStringList Replaced(QStringList cells, int month, const QString& text) {
  cells[month - 1] = text;
  return cells;
}

// While every precipitation cell is whole, the mm figures show no decimals. A single "3,0"
// switches all of them to one decimal, while temperatures always show one decimal. With ties, the
// first month wins: with 0,6 in January the other months tie at 0, so February is the coldest, and
// equal precipitation makes January both the wettest and the driest. A cell holding "x" counts as
// missing like an empty one: the four temperature figures show "—", and the tooltip lists the
// missing cells in month order.
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureTexts,
    ::testing::Values(FigureCase{"WholePrecipitationIsWhole",
                                 kTwelve,
                                 kTwelve,
                                 {"6,5 °C", "78 mm", "11,0 °C", "december, 12,0 °C", "januar, 1,0 °C",
                                  "december, 12 mm", "januar, 1 mm"},
                                 ""},
                      FigureCase{"OneDecimalCellMakesDecimals",
                                 kTwelve,
                                 Replaced(kTwelve, 3, QStringLiteral("3,0")),
                                 {"6,5 °C", "78,0 mm", "11,0 °C", "december, 12,0 °C", "januar, 1,0 °C",
                                  "december, 12,0 mm", "januar, 1,0 mm"},
                                 ""},
                      // 0,6 over twelve months is 0,05: a half, away from zero.
                      FigureCase{"MeanHalfRoundsUp",
                                 Replaced(QStringList(12, QStringLiteral("0")), 1, QStringLiteral("0,6")),
                                 QStringList(12, QStringLiteral("5")),
                                 {"0,1 °C", "60 mm", "0,6 °C", "januar, 0,6 °C", "februar, 0,0 °C",
                                  "januar, 5 mm", "januar, 5 mm"},
                                 ""},
                      FigureCase{"NegativeMeanHalfRoundsDown",
                                 Replaced(QStringList(12, QStringLiteral("0")), 5, QStringLiteral("-0,6")),
                                 QStringList(12, QStringLiteral("5")),
                                 {"-0,1 °C", "60 mm", "0,6 °C", "januar, 0,0 °C", "maj, -0,6 °C",
                                  "januar, 5 mm", "januar, 5 mm"},
                                 ""},
                      FigureCase{"EmptyCellIsMissing",
                                 Replaced(kTwelve, 3, QString()),
                                 kTwelve,
                                 {"—", "78 mm", "—", "—", "—", "december, 12 mm", "januar, 1 mm"},
                                 "Ni števila v celici: marec °C"},
                      FigureCase{"TextIsMissingToo",
                                 Replaced(Replaced(kTwelve, 2, QStringLiteral("x")), 11, QString()),
                                 kTwelve,
                                 {"—", "78 mm", "—", "—", "—", "december, 12 mm", "januar, 1 mm"},
                                 "Ni števila v celici: februar °C, november °C"}));

// Missing precipitation leaves the temperatures intact, but the type needs both rows, so it is
// absent and TypeCode gives a dash. The missing cell is kept as month 7 on the precipitation row.
TEST(Figures, MissingPrecipitationLeavesTemperaturesAndType) {
  const LessonFigures f = ComputeFigures(ChartOf(kTwelve, Replaced(kTwelve, 7, QString())));
  EXPECT_TRUE(f.meanTemperature);
  EXPECT_FALSE(f.annualPrecipitation);
  EXPECT_FALSE(f.type);
  EXPECT_EQ(TypeCode(f), QStringLiteral("—"));
  ASSERT_EQ(f.missingPrecipitation.size(), 1u);
  EXPECT_EQ(f.missingPrecipitation[0], (CellPlace{7, PrecipitationRow}));
}

// ---- The differences between two places ----

struct DifferenceCase {
  // own is the left chart and other is the right one. values holds the differences of the mean
  // temperature, annual precipitation and range.
  const char* name;
  QStringList ownT, ownP, otherT, otherP;
  std::vector<const char*> values;  // mean temperature, precipitation, range: the other's less the own
  const char* temperatureTip;
};

std::ostream& operator<<(std::ostream& out, const DifferenceCase& c) { return out << c.name; }

class Differences : public ::testing::TestWithParam<DifferenceCase> {};

// DifferenceLines takes the own figures first, and each value is the other's minus the own.
// Positive values carry '+', and zero carries no sign.
TEST_P(Differences, AreTheOthersLessTheOwnWithTheirSign) {
  const DifferenceCase& c = GetParam();
  const std::vector<FigureLine> lines =
      DifferenceLines(ComputeFigures(ChartOf(c.ownT, c.ownP)), ComputeFigures(ChartOf(c.otherT, c.otherP)));
  ASSERT_EQ(lines.size(), c.values.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].value.toStdString(), c.values[i]) << lines[i].label.toStdString();
  EXPECT_EQ(lines[0].label, QStringLiteral("Povprečna letna temperatura"));
  // The temperature tooltip names the missing cells of each side, "Levo" for the own chart and
  // "Desno" for the other, on separate lines.
  EXPECT_EQ(lines[0].tooltip.toStdString(), c.temperatureTip);
}

// Worked numbers: 5,0 - 6,5 = -1,5 °C, 60 - 78 = -18 mm and 0,0 - 11,0 = -11,0 °C. A single 3,5 mm
// on the right makes its sum 78,5, so the difference is +0,5 mm and shows a decimal. A cell
// missing on either side turns the temperature differences into "—", while precipitation still
// differs by 0 mm.
INSTANTIATE_TEST_SUITE_P(
    TwoPlaces, Differences,
    ::testing::Values(
        // kTwelve: 6,5 °C, 78 mm, 11,0 °C; twelve 5s: 5,0 °C, 60 mm, 0,0 °C.
        DifferenceCase{"ColderDrierEven",
                       kTwelve,
                       kTwelve,
                       QStringList(12, QStringLiteral("5")),
                       QStringList(12, QStringLiteral("5")),
                       {"-1,5 °C", "-18 mm", "-11,0 °C"},
                       ""},
        DifferenceCase{"WarmerWetterWider",
                       QStringList(12, QStringLiteral("5")),
                       QStringList(12, QStringLiteral("5")),
                       kTwelve,
                       kTwelve,
                       {"+1,5 °C", "+18 mm", "+11,0 °C"},
                       ""},
        DifferenceCase{
            "TheSameIsNoDifference", kTwelve, kTwelve, kTwelve, kTwelve, {"0,0 °C", "0 mm", "0,0 °C"}, ""},
        DifferenceCase{"ADecimalOnOneSideGivesDecimals",
                       kTwelve,
                       kTwelve,
                       kTwelve,
                       Replaced(kTwelve, 3, QStringLiteral("3,5")),
                       {"0,0 °C", "+0,5 mm", "0,0 °C"},
                       ""},
        DifferenceCase{"AMissingCellOnEitherSideIsNamed",
                       Replaced(kTwelve, 3, QString()),
                       kTwelve,
                       Replaced(kTwelve, 5, QString()),
                       kTwelve,
                       {"—", "0 mm", "—"},
                       "Levo: Ni števila v celici: marec °C\nDesno: Ni števila v celici: maj °C"}));

// ---- Values beyond the axes ----

struct BeyondCase {
  // preset picks the axes, and month (1-based) and row pick the single cell that holds text. said
  // is the whole expected sentence.
  const char* name;
  int preset;
  int month;
  int row;
  const char* text;  // in that month, all else 0
  const char* said;  // empty when on the chart
};

std::ostream& operator<<(std::ostream& out, const BeyondCase& c) { return out << c.name; }

class Beyond : public ::testing::TestWithParam<BeyondCase> {};

// Every other cell holds "0", which lies on the chart under each preset used here, so only the
// chosen cell can run off an axis.
TEST_P(Beyond, IsSaidWithThePresetThatHoldsIt) {
  const BeyondCase& c = GetParam();
  QStringList t(12, QStringLiteral("0")), p(12, QStringLiteral("0"));
  (c.row == TemperatureRow ? t : p)[c.month - 1] = QString::fromUtf8(c.text);
  EXPECT_EQ(BeyondAxesText(FindBeyondAxes(ChartOf(t, p, c.preset))).toStdString(), c.said);
}

// Under preset 1 the top row 17 lies (220 - 17) / 5 = 40,6 °C above zero, so 40,6 is still on the
// chart and 40,8 is not. Under preset 3, 1015 mm × 0,2 = 203 px reaches row 220 - 203 = 17, the
// top. The sentence names the month in short form and the value as typed; 1e300 appears as 1e+300.
// It then names a preset that holds every value, or says that none does.
INSTANTIATE_TEST_SUITE_P(
    Lesson, Beyond,
    ::testing::Values(
        // Preset 1: 0 °C on row 220, 5 px a degree; rows 17 and 220 are on the chart.
        BeyondCase{"TopRowHolds", 1, 7, TemperatureRow, "40,6", ""},
        BeyondCase{"AboveTheTop", 1, 7, TemperatureRow, "40,8",
                   "Zunaj osi: nad vrhom jul 40,8 °C. Vse zajame »Slovenija - ekstremne razmere«."},
        BeyondCase{"BottomRowHolds", 1, 1, TemperatureRow, "-0,09", ""},
        // -0,1 as a double lies just beyond -0,1: the chart draws it on row 221, as said here.
        BeyondCase{"BelowTheBottom", 1, 1, TemperatureRow, "-0,1",
                   "Zunaj osi: pod dnom jan -0,1 °C. Vse zajame »Slovenija - ekstremne razmere«."},
        // Preset 3: 0 mm on row 220, 0,2 px a millimetre.
        BeyondCase{"PrecipitationTopHolds", 3, 7, PrecipitationRow, "1015", ""},
        // Sittwe's July in the shared normals.
        BeyondCase{"SittweRunsOffEveryPreset", 3, 7, PrecipitationRow, "1334,0",
                   "Zunaj osi: nad vrhom jul 1334,0 mm. Vseh ne zajame nobena nastavitev."},
        BeyondCase{"HugeValueIsAbove", 2, 3, PrecipitationRow, "1e300",
                   "Zunaj osi: nad vrhom mar 1e+300 mm. Vseh ne zajame nobena nastavitev."}));

// ---- The installed examples, worked out from the shared normals as the examples hold them ----

struct ExampleFigures {
  // file is the installed chart's base name, and the other fields are the seven figure texts in
  // window order, then the type code.
  const char* file;
  const char* mean;
  const char* annual;
  const char* range;
  const char* warmest;
  const char* coldest;
  const char* wettest;
  const char* driest;
  const char* type;
};

// Prints the file name, which also identifies the case.
std::ostream& operator<<(std::ostream& out, const ExampleFigures& c) { return out << c.file; }

// Sums and means from the twelve monthly values of each station (one decimal); the type by
// the key: e.g. Ljubljana, Tmin 1,0 > -3, Tmax 21,8 < 22, eight months >= 10 °C, driest
// summer month 96,8 mm: Cfb; Rateče, Tmin -3,2: Dfb; Manaus, Pmin 56,1 and 2362,4 >= 25 (100 - 56,1): Am.
const ExampleFigures kExamples[] = {
    {"Cairo", "22,5 °C", "24,8 mm", "14,8 °C", "avgust, 29,2 °C", "januar, 14,4 °C", "marec, 6,3 mm",
     "junij, 0,0 mm", "BWh"},
    {"Celje", "10,2 °C", "1117,3 mm", "20,2 °C", "julij, 20,3 °C", "januar, 0,1 °C", "september, 132,1 mm",
     "januar, 46,4 mm", "Cfb"},
    {"Kredarica", "-0,7 °C", "2058,5 mm", "15,4 °C", "avgust, 7,5 °C", "februar, -7,9 °C",
     "oktober, 236,4 mm", "januar, 89,1 mm", "ET"},
    {"Ljubljana", "11,4 °C", "1367,8 mm", "20,8 °C", "julij, 21,8 °C", "januar, 1,0 °C",
     "september, 159,5 mm", "januar, 67,0 mm", "Cfb"},
    {"Manaus", "27,4 °C", "2362,4 mm", "2,0 °C", "september, 28,6 °C", "januar, 26,6 °C", "april, 331,0 mm",
     "avgust, 56,1 mm", "Am"},
    {"Maribor", "10,7 °C", "938,2 mm", "21,0 °C", "julij, 21,0 °C", "januar, 0,0 °C", "september, 113,0 mm",
     "januar, 33,5 mm", "Cfb"},
    {"Murska-Sobota", "10,6 °C", "812,0 mm", "21,0 °C", "julij, 20,9 °C", "januar, -0,1 °C",
     "september, 99,7 mm", "januar, 28,3 mm", "Cfb"},
    {"Nova-Gorica", "12,9 °C", "1374,5 mm", "19,6 °C", "julij, 22,8 °C", "januar, 3,2 °C",
     "november, 171,8 mm", "januar, 82,0 mm", "Cfa"},
    {"Novo-mesto", "10,9 °C", "1137,3 mm", "20,5 °C", "julij, 21,2 °C", "januar, 0,7 °C",
     "september, 135,9 mm", "januar, 56,2 mm", "Cfb"},
    {"Ratece", "7,0 °C", "1592,1 mm", "20,5 °C", "julij, 17,3 °C", "januar, -3,2 °C", "november, 188,9 mm",
     "januar, 67,7 mm", "Dfb"},
    {"Singapore", "27,8 °C", "2113,3 mm", "1,8 °C", "maj, 28,6 °C", "januar, 26,8 °C", "december, 332,1 mm",
     "februar, 105,0 mm", "Af"},
    {"Slovenj-Gradec", "9,0 °C", "1116,3 mm", "20,9 °C", "julij, 19,2 °C", "januar, -1,7 °C",
     "julij, 136,5 mm", "januar, 41,4 mm", "Cfb"},
    {"Yakutsk", "-8,0 °C", "232,8 mm", "56,9 °C", "julij, 19,9 °C", "december, -37,0 °C", "julij, 40,1 mm",
     "marec, 6,3 mm", "Dfc"},
    {"Yangon", "27,7 °C", "2599,9 mm", "5,6 °C", "april, 30,8 °C", "januar, 25,2 °C", "julij, 579,1 mm",
     "februar, 2,5 mm", "Am"},
};

// Each case reads a real installed chart, so a change to the examples or to the figures shows up
// here.
class ExampleLesson : public ::testing::TestWithParam<ExampleFigures> {};

TEST_P(ExampleLesson, ReadsAsWorkedOut) {
  const ExampleFigures& e = GetParam();
  ChartState chart;
  // TAVORIN_EXAMPLES is a directory path given at build time, and each file is the case name with
  // ".tvr" added.
  const QString path =
      QDir(QStringLiteral(TAVORIN_EXAMPLES)).filePath(QString::fromUtf8(e.file) + QStringLiteral(".tvr"));
  // If the file does not load there is nothing to compare, so the test stops here.
  ASSERT_TRUE(static_cast<bool>(LoadChartFile(path, chart)));
  const LessonFigures f = ComputeFigures(chart);
  const std::vector<FigureLine> lines = FigureLines(f);
  const std::vector<const char*> expected{e.mean,    e.annual,  e.range, e.warmest,
                                          e.coldest, e.wettest, e.driest};
  // Lines and expected texts are compared in the same order as FigureLines returns them.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].value.toStdString(), expected[i]);
  EXPECT_EQ(TypeCode(f).toStdString(), e.type);
  // Every example lies within the axes of its own preset.
  EXPECT_EQ(BeyondAxesText(FindBeyondAxes(chart)), QString());
}

// Hyphens are removed because gtest names accept only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Installed, ExampleLesson, ::testing::ValuesIn(kExamples), [](const auto& info) {
  std::string name = info.param.file;
  std::erase(name, '-');
  return name;
});

// The count must equal the table size and every table file must exist, so a new .tvr without a
// table row, or a removed one, fails.
TEST(ExampleLesson, EveryInstalledExampleIsInTheTable) {
  const QStringList files = QDir(QStringLiteral(TAVORIN_EXAMPLES)).entryList({QStringLiteral("*.tvr")});
  ASSERT_EQ(files.size(), qsizetype(std::size(kExamples)));
  for (const ExampleFigures& e : kExamples)
    EXPECT_TRUE(files.contains(QString::fromUtf8(e.file) + QStringLiteral(".tvr")));
}

// ---- What a cell without a number says: its tooltip and what a screen reader hears ----

struct CellCase {
  // The texts are char16_t so characters such as en dashes, carons and degree signs are given
  // exactly.
  const char* name;
  const char16_t* text;
  const char16_t* problem;  // empty: the chart draws the text as it stands
};

std::ostream& operator<<(std::ostream& out, const CellCase& c) { return out << c.name; }

class CellProblemCase : public ::testing::TestWithParam<CellCase> {};

// An empty result means the text is drawn as it stands. Otherwise the message quotes the text in
// »«, says it is drawn as 0 and, when a cause is recognised, names it after a colon.
TEST_P(CellProblemCase, SaysWhy) {
  EXPECT_EQ(CellProblem(QString::fromUtf16(GetParam().text)), QString::fromUtf16(GetParam().problem));
}

// A point alone is accepted as the decimal mark ("1.234"), but a point together with a comma, or
// two points, is read as a thousands separator. Leading blanks pass and trailing ones do not. A
// lone en dash or "-" gets no cause. "1e999" overflows a double and gets its own message.
const CellCase kCellCases[] = {
    {"number", u"12,5", u""},
    {"empty", u"", u""},
    {"leading blanks", u"  12,5", u""},
    {"point as the decimal mark", u"1.234", u""},
    {"exponent", u"1e5", u""},
    {"blank at the end", u"12,5 ", u"»12,5 « ni število, narisano kot 0: presledek na koncu"},
    {"tab at the end", u"12,5\t", u"»12,5\t« ni število, narisano kot 0: presledek na koncu"},
    {"point between thousands", u"1.234,5", u"»1.234,5« ni število, narisano kot 0: pika kot ločilo tisočic"},
    {"points between thousands", u"1.234.567",
     u"»1.234.567« ni število, narisano kot 0: pika kot ločilo tisočic"},
    {"blank between thousands", u"1 234,5", u"»1 234,5« ni število, narisano kot 0: presledek v številu"},
    {"unit", u"12 mm", u"»12 mm« ni število, narisano kot 0: črke ali enota v celici"},
    {"degree sign", u"21,3°", u"»21,3°« ni število, narisano kot 0: črke ali enota v celici"},
    {"letter with a caron", u"č", u"»č« ni število, narisano kot 0: črke ali enota v celici"},
    {"lone e", u"e5", u"»e5« ni število, narisano kot 0: črke ali enota v celici"},
    {"en dash before a number", u"\u20133,5",
     u"»\u20133,5« ni število, narisano kot 0: pomišljaj namesto minusa"},
    {"en dash before a comma", u"\u2013,5",
     u"»\u2013,5« ni število, narisano kot 0: pomišljaj namesto minusa"},
    {"lone en dash", u"\u2013", u"»\u2013« ni število, narisano kot 0"},
    {"two commas", u"1,2,5", u"»1,2,5« ni število, narisano kot 0: več kot ena vejica"},
    {"no cause seen", u"-", u"»-« ni število, narisano kot 0"},
    {"exponent without digits", u"12e", u"»12e« ni število, narisano kot 0"},
    {"beyond a double", u"1e999",
     u"Števila »1e999« ni mogoče narisati: je zunaj obsega števil s plavajočo vejico."},
};

// Spaces become underscores so the names are valid gtest names. These names hold nothing else that
// gtest rejects.
INSTANTIATE_TEST_SUITE_P(Texts, CellProblemCase, ::testing::ValuesIn(kCellCases), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// Of 500 characters, only the first 40 are quoted, followed by an ellipsis inside the quotes. The
// cause is still given.
TEST(CellProblem, LongTextIsQuotedShort) {
  const QString text = QString(500, u'x');
  EXPECT_EQ(CellProblem(text), u'»' + QString(40, u'x') +
                                   QStringLiteral("…« ni število, narisano kot 0: črke ali enota v celici"));
}

// ---- The chart read out as text ----

struct DescriptionCase {
  // preset selects the axes, and the description is the full expected text.
  const char* name;
  QStringList t, p;
  int preset;
  const char16_t* description;
};

std::ostream& operator<<(std::ostream& out, const DescriptionCase& c) { return out << c.name; }

class ChartDescriptionCase : public ::testing::TestWithParam<DescriptionCase> {};

// The description gives the preset name, the seven figures, the type with its meanings, then the
// missing cells and finally the beyond-axes sentence.
TEST_P(ChartDescriptionCase, ReadsTheChart) {
  const DescriptionCase& c = GetParam();
  EXPECT_EQ(ChartDescription(ChartOf(c.t, c.p, c.preset)), QString::fromUtf16(c.description));
}

// Eleven texts, February to December. The second case puts an empty January before them to make
// twelve.
const QStringList kEleven{u"1"_s,  u"5"_s,  u"10"_s, u"15"_s, u"18"_s, u"20"_s,
                          u"19"_s, u"15"_s, u"10"_s, u"5"_s,  u"1"_s};

// In the second case the precipitation is 11 × 80 + 1334 = 2214 mm. Ties go to the first month, so
// January is the driest. The missing-cell sentence comes before the one about values beyond the
// axes.
const DescriptionCase kDescriptionCases[] = {
    {"Ljubljana",
     {u"1,0"_s, u"2,6"_s, u"7,1"_s, u"11,6"_s, u"16,1"_s, u"20,0"_s, u"21,8"_s, u"21,3"_s, u"16,1"_s,
      u"11,4"_s, u"6,4"_s, u"1,5"_s},
     {u"67,0"_s, u"83,9"_s, u"82,9"_s, u"96,8"_s, u"114,2"_s, u"125,4"_s, u"121,8"_s, u"124,0"_s, u"159,5"_s,
      u"150,0"_s, u"137,9"_s, u"104,4"_s},
     1,
     u"Klimogram, nastavitev »Slovenija - normalne razmere«. Povprečna letna temperatura: 11,4 °C. Letna "
     u"količina "
     u"padavin: 1367,8 mm. Temperaturna amplituda: 20,8 °C. Najtoplejši mesec: julij, 21,8 °C. Najhladnejši "
     u"mesec: "
     u"januar, 1,0 °C. Najbolj namočen mesec: september, 159,5 mm. Najbolj suh mesec: januar, 67,0 mm. "
     u"Podnebni tip: "
     u"Cfb, zmerno toplo podnebje, vlažno vse leto, toplo poletje."},
    {"January empty, July beyond every axis",
     QStringList{QString()} + kEleven,
     {u"80"_s, u"80"_s, u"80"_s, u"80"_s, u"80"_s, u"80"_s, u"1334,0"_s, u"80"_s, u"80"_s, u"80"_s, u"80"_s,
      u"80"_s},
     1,
     u"Klimogram, nastavitev »Slovenija - normalne razmere«. Povprečna letna temperatura: ni podatka. Letna "
     u"količina "
     u"padavin: 2214,0 mm. Temperaturna amplituda: ni podatka. Najtoplejši mesec: ni podatka. Najhladnejši "
     u"mesec: ni "
     u"podatka. Najbolj namočen mesec: julij, 1334,0 mm. Najbolj suh mesec: januar, 80,0 mm. Podnebni tip: "
     u"ni podatka. "
     u"Ni števila v celici: januar °C. Zunaj osi: nad vrhom jul 1334,0 mm. Vseh ne zajame nobena "
     u"nastavitev."},
};

// Every character that is not a letter or digit is removed. The cast to unsigned char keeps
// std::isalnum defined for bytes above 127 in the UTF-8 names.
INSTANTIATE_TEST_SUITE_P(Charts, ChartDescriptionCase, ::testing::ValuesIn(kDescriptionCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase_if(name,
                                         [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                           return name;
                         });

// ---- A reader over a chart that changes reads each state as a first reading does ----

TEST(ChartReader, ReadsEachChangeAsAFreshReading) {
  // All temperatures are 10 °C and all precipitation 80 mm, inside preset 1.
  QStringList t(12, QStringLiteral("10")), p(12, QStringLiteral("80"));
  ChartState chart = ChartOf(t, p);
  // A step names itself in failure messages and changes the chart in place.
  struct Step {
    const char* name;
    std::function<void(ChartState&)> change;
  };
  // The steps run in order on the same chart, so each one builds on the last: a value goes beyond
  // the top and later returns, the preset widens and narrows, and "all emptied" replaces the whole
  // chart through ChartOf, which also resets it to preset 1.
  const std::vector<Step> steps{
      {"nothing", [](ChartState&) {}},
      {"a digit typed", [](ChartState& c) { c.temperatures[0] = QStringLiteral("105"); }},
      {"and erased", [](ChartState& c) { c.temperatures[0] = QStringLiteral("10"); }},
      {"beyond the top", [](ChartState& c) { c.temperatures[6] = QStringLiteral("45"); }},
      {"no number", [](ChartState& c) { c.precipitation[3] = QStringLiteral("8o"); }},
      {"a wider preset", [](ChartState& c) { ApplyScaleMode(3, c.params); }},
      {"the first preset again", [](ChartState& c) { ApplyScaleMode(1, c.params); }},
      {"a comma", [](ChartState& c) { c.temperatures[6] = QStringLiteral("4,5"); }},
      {"all emptied", [](ChartState& c) { c = ChartOf({}, {}); }},
  };
  // A single reader is kept across all steps, so whatever it holds from one read meets the next
  // change. Each of its results must equal a reading made from scratch.
  ChartReader reader;
  for (const Step& step : steps) {
    step.change(chart);
    // The reference returned by Read is used only within this step, before the next call to Read.
    const ChartReading& read = reader.Read(chart);
    const ChartReading fresh = ReadChart(chart);
    for (int month = 1; month <= MonthCount; ++month) {
      // Both rows of every month are compared, by cell kind and by parsed value.
      for (const int row : {TemperatureRow, PrecipitationRow}) {
        EXPECT_EQ(read.cells.At(month, row).kind, fresh.cells.At(month, row).kind)
            << step.name << ' ' << month;
        EXPECT_EQ(read.cells.At(month, row).value, fresh.cells.At(month, row).value)
            << step.name << ' ' << month;
      }
    }
    // beyond is compared with ==, and its sentence is compared separately as text.
    EXPECT_TRUE(read.beyond == fresh.beyond) << step.name;
    EXPECT_EQ(read.beyondText.toStdString(), fresh.beyondText.toStdString()) << step.name;
    // The description is built from each reading, so any difference in the figures, the type or
    // the sentences shows up here.
    EXPECT_EQ(ChartDescription(read).toStdString(), ChartDescription(fresh).toStdString()) << step.name;
  }
}

}  // namespace
}  // namespace tavorin
