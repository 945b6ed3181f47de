// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting into the grid and the caption, and letters code page 1250 lacks.

#include "base/cp1250.h"
#include "base/cp1250_letters.h"
#include "chart/chart_state.h"
#include "document/paste_plan.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace tavorin {
namespace {

// T and P alias the two grid rows; the expected strings below show TemperatureRow as row 1 and
// PrecipitationRow as row 2, so "4,2=10" is month 4 of precipitation.
constexpr int T = TemperatureRow;
constexpr int P = PrecipitationRow;

// Cells as "month,row=text" in the order set.
std::string Cells(const PastePlan& plan) {
  // Cells are listed in the order PlanPaste set them, separated by single spaces, so one string
  // comparison checks both which cells are set and their order; an empty plan gives "".
  std::string out;
  for (const CellText& cell : plan.cells) {
    if (!out.empty()) out += ' ';
    out += std::to_string(cell.month) + ',' + std::to_string(cell.row) + '=' + cell.text.toStdString();
  }
  return out;
}

// One paste, made while the cell at month and row is being edited.
struct PasteCase {
  const char* name;
  const char16_t* text;
  int month, row;
  const char* cells;        // what PlanPaste sets
  const char16_t* dropped;  // the values left out, joined by "|"
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

// Every case here spreads, even "21,1\n", a single value with a line break, although
// HoldsSeveralValues calls that same text one value.
TEST_P(Paste, FillsCellsFromTheCurrentOne) {
  const PasteCase& c = GetParam();
  const PastePlan plan = PlanPaste(QString::fromUtf16(c.text), c.month, c.row);
  EXPECT_TRUE(plan.spread);
  EXPECT_EQ(Cells(plan), c.cells);
  EXPECT_EQ(plan.dropped.join(u'|'), QString::fromUtf16(c.dropped));
  // Something left out is told; all placed unchanged is not.
  EXPECT_EQ(plan.note.contains(QStringLiteral("ni prostora")), !plan.dropped.isEmpty()) << plan.note;
  // FirstNonCp1250 returns -1 when no character is off code page 1250, so every placed text must
  // already be folded; the last case shows "ø5" losing its ø.
  for (const CellText& cell : plan.cells) EXPECT_EQ(FirstNonCp1250(cell.text), -1) << cell.text;
}

// RowPastBecemberIsDropped starts at month 10, so its four values fill months 10, 11 and 12 and
// the fourth is dropped. In these cases lines of two values run down the months with the second
// value in the next row, while lines of three values each fill a row, so a third line is dropped.
// Trailing tabs and line ends make no values, but an empty value between tabs empties its cell. A
// comma stays inside the value.
INSTANTIATE_TEST_SUITE_P(
    Forms, Paste,
    ::testing::Values(
        PasteCase{"RowOfTwelveFromJanuary", u"1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12", 1, T,
                  "1,1=1 2,1=2 3,1=3 4,1=4 5,1=5 6,1=6 7,1=7 8,1=8 9,1=9 10,1=10 11,1=11 12,1=12", u""},
        PasteCase{"RowPastBecemberIsDropped", u"1\t2\t3\t4", 10, P, "10,2=1 11,2=2 12,2=3", u"4"},
        PasteCase{"SpreadsheetCellWithLineBreak", u"21,1\n", 3, T, "3,1=21,1", u""},
        PasteCase{"SpreadsheetCellWithCrLf", u"21,1\r\n", 3, P, "3,2=21,1", u""},
        PasteCase{"ValueWithTrailingTab", u"12,5\t", 5, T, "5,1=12,5", u""},
        PasteCase{"ColumnOfMonths", u"-1,1\n0,4\n5,2", 1, T, "1,1=-1,1 2,1=0,4 3,1=5,2", u""},
        PasteCase{"ColumnPastDecember", u"1\n2\n3", 11, P, "11,2=1 12,2=2", u"3"},
        PasteCase{"MonthsDownWithTemperatureAndPrecipitation", u"1,0\t67\n2,6\t83,9\r\n7,1\t82,9\r\n", 1, T,
                  "1,1=1,0 1,2=67 2,1=2,6 2,2=83,9 3,1=7,1 3,2=82,9", u""},
        PasteCase{"SecondValueHasNoRowBelowPrecipitation", u"67\t1,0\n83,9\t2,6", 1, P, "1,2=67 2,2=83,9",
                  u"1,0|2,6"},
        PasteCase{"TwoRowsFromTemperature", u"1\t2\t3\n10\t20\t30", 4, T,
                  "4,1=1 5,1=2 6,1=3 4,2=10 5,2=20 6,2=30", u""},
        PasteCase{"TwoRowsFromPrecipitationFillTheOtherRowSecond", u"10\t20\t30\n1\t2\t3", 1, P,
                  "1,2=10 2,2=20 3,2=30 1,1=1 2,1=2 3,1=3", u""},
        PasteCase{"ThirdRowIsDropped", u"1\t2\t3\n4\t5\t6\n7\t8\t9\n", 1, T,
                  "1,1=1 2,1=2 3,1=3 1,2=4 2,2=5 3,2=6", u"7|8|9"},
        PasteCase{"RowsAndTheirTailsPastDecember", u"1\t2\t3\n4\t5\t6", 11, T, "11,1=1 12,1=2 11,2=4 12,2=5",
                  u"3|6"},
        PasteCase{"EmptyCellsInARowEmptyTheirCells", u"1\t\t3", 1, T, "1,1=1 2,1= 3,1=3", u""},
        PasteCase{"ValuesTrimmedOfBlanksAndNoBreakSpaces", u" 12,5 \t\u00A07\u00A0\t 8 ", 1, T,
                  "1,1=12,5 2,1=7 3,1=8", u""},
        PasteCase{"MinusSignAndEnDashBeforeNumbers", u"\u22122,1\t\u20133\t\u2212,5\t\u2212x\t\u2013", 1, T,
                  "1,1=-2,1 2,1=-3 3,1=-,5 4,1=-x 5,1=\u2013", u""},
        PasteCase{"TrailingLinesAndTabsMakeNoValues", u"1\t2\t\t\n\n\n", 1, T, "1,1=1 2,1=2", u""},
        PasteCase{"LettersFoldedInCells", u"ã\tø5", 1, T, "1,1=a 2,1=5", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paste, NoteNamesTheDroppedValuesShortly) {
  // From month 3, twelve values fill the ten months 3 to 12, so 11 and 12 are dropped and named.
  const PastePlan plan = PlanPaste(u"1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12", 3, T);
  EXPECT_EQ(plan.dropped, (QStringList{u"11"_qs, u"12"_qs}));
  EXPECT_EQ(plan.note, QStringLiteral("Izpuščeno, ker v tabeli ni prostora: »11« »12«."));
  const PastePlan many = PlanPaste(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", 6, T);
  EXPECT_EQ(many.dropped.size(), 5);
  const PastePlan more = PlanPaste(u"1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12", 1, P);
  EXPECT_TRUE(more.dropped.isEmpty());
  // From month 7 the row places 1 to 6 and drops six values; the note names only the first five
  // and ends with an ellipsis.
  const PastePlan sixDropped = PlanPaste(u"1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12", 7, P);
  EXPECT_EQ(sixDropped.note, QStringLiteral("Izpuščeno, ker v tabeli ni prostora: »7« »8« »9« »10« »11« …."));
}

// Notes from folding reach the paste note: ã and å become a, and ø, with no page letter, is listed
// as left out after the replacements.
TEST(Paste, NoteTellsOfChangedLetters) {
  const PastePlan plan = PlanPaste(u"ã\tø\tå", 1, T);
  EXPECT_EQ(plan.note,
            QStringLiteral(
                "Datoteka tavorina hrani le znake kodne strani 1250: zamenjano ã → a, å → a; izpuščeno ø."));
}

struct SingleCase {
  const char* name;
  const char16_t* text;
  const char16_t* value;
};

class PasteOneValue : public ::testing::TestWithParam<SingleCase> {};

// A text with no tab or line break is one value: the plan leaves the grid alone and returns the
// cleaned value for the edited cell.
TEST_P(PasteOneValue, GoesIntoTheEditedCellCleaned) {
  const PastePlan plan = PlanPaste(QString::fromUtf16(GetParam().text), 2, T);
  EXPECT_FALSE(plan.spread);
  EXPECT_TRUE(plan.cells.empty());
  EXPECT_EQ(plan.value, QString::fromUtf16(GetParam().value));
}

// U+2212 becomes "-" wherever it stands, while the en dash becomes "-" only when a digit follows
// it, so "– 2" keeps it.
INSTANTIATE_TEST_SUITE_P(Values, PasteOneValue,
                         ::testing::Values(SingleCase{"Plain", u"12,5", u"12,5"},
                                           SingleCase{"Blanks", u"  12,5 ", u"12,5"},
                                           SingleCase{"NoBreakSpaces", u"\u00A012,5\u202F", u"12,5"},
                                           SingleCase{"UnicodeMinus", u"\u22122,1", u"-2,1"},
                                           SingleCase{"EnDash", u"\u20132,1", u"-2,1"},
                                           SingleCase{"DashNotBeforeANumber", u"\u2013 2", u"\u2013 2"},
                                           SingleCase{"MinusInside", u"1\u22122", u"1-2"},
                                           SingleCase{"Empty", u"", u""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first line holding more than blanks becomes the caption, trimmed; text with no such line
// gives an empty caption.
TEST(PasteCaption, KeepsTheFirstLineThatHoldsAnything) {
  EXPECT_EQ(CaptionFromPaste(u"Ljubljana\nSlovenija"), u"Ljubljana"_qs);
  EXPECT_EQ(CaptionFromPaste(u"Ljubljana Bežigrad\r\n"), u"Ljubljana Bežigrad"_qs);
  EXPECT_EQ(CaptionFromPaste(u"\n  \nMaribor\nx"), u"Maribor"_qs);
  EXPECT_EQ(CaptionFromPaste(u"Celje"), u"Celje"_qs);
  EXPECT_EQ(CaptionFromPaste(u"\n\n"), QString());
}

// A tab inside the line becomes a space and other control characters, including U+007F and U+0085,
// are removed; a line holding only a control character counts as empty.
TEST(PasteCaption, KeepsNoControlCharacter) {
  EXPECT_EQ(CaptionFromPaste(u"Ljubljana\t\r\n"), u"Ljubljana"_qs);
  EXPECT_EQ(CaptionFromPaste(u"\tCape\tTown"), u"Cape Town"_qs);
  EXPECT_EQ(CaptionFromPaste(u"Ko\u0001per\u007f\u0085"), u"Koper"_qs);
  EXPECT_EQ(CaptionFromPaste(u"\u0007\nBovec"), u"Bovec"_qs);
}

// A tab between two values counts even beside a word, but a trailing tab or line break leaves one
// value, and lines count only when each holds a number, so "12\nKoper" does not.
TEST(PasteCaption, ATablesValuesAreSeveralValues) {
  struct Case {
    const char16_t* text;
    bool values;
  };
  for (const Case& c :
       {Case{u"12,1\t13,4\t15", true}, Case{u"1\t2\r\n10\t20\r\n", true}, Case{u"-2,1\n0,5\n", true},
        Case{u"\u22122,1\n\u20133\n", true}, Case{u"Ljubljana\t12", true}, Case{u"Ljubljana\t\r\n", false},
        Case{u"Ljubljana\nSlovenija", false}, Case{u"21,1\n", false}, Case{u"12\nKoper", false},
        Case{u"Celje", false}, Case{u"", false}})
    EXPECT_EQ(HoldsSeveralValues(c.text), c.values) << QString::fromUtf16(c.text).toStdString();
}

// ---- letters -------------------------------------------------------------------------

struct FoldCase {
  const char* name;
  const char16_t* text;
  const char16_t* folded;
  const char16_t* replaced;  // joined by "|"
  const char16_t* refused;
};

class Folding : public ::testing::TestWithParam<FoldCase> {};

// Replacements are listed as "from → to" and refusals bare, each character once and in order of
// first appearance; the folded text must encode in code page 1250, and the note is empty only when
// nothing changed.
TEST_P(Folding, KeepsThePageAndTellsWhatChanged) {
  const FoldCase& c = GetParam();
  const FoldedText folded = FoldToCp1250(QString::fromUtf16(c.text));
  EXPECT_EQ(folded.text, QString::fromUtf16(c.folded));
  EXPECT_EQ(folded.replaced.join(u'|'), QString::fromUtf16(c.replaced));
  EXPECT_EQ(folded.refused.join(u'|'), QString::fromUtf16(c.refused));
  EXPECT_TRUE(EncodeCp1250(folded.text).has_value());
  EXPECT_EQ(folded.note.isEmpty(), folded.replaced.isEmpty() && folded.refused.isEmpty());
}

// A letter takes the nearest page letter that keeps an accent the page has, so ồ becomes ô.
// Combining marks compose first: c with U+030C becomes č and stays, while a with U+0303 is
// reported as ã → a. Characters with no page letter, such as Æ or 中, are removed and the spaces
// around them stay, giving "beltoft  ".
INSTANTIATE_TEST_SUITE_P(
    Letters, Folding,
    ::testing::Values(
        FoldCase{"PageLettersStay", u"Črnomelj, Šoštanj, Žalec, Ćićarija, Đakovo, Ölüdeniz, Łódź",
                 u"Črnomelj, Šoštanj, Žalec, Ćićarija, Đakovo, Ölüdeniz, Łódź", u"", u""},
        FoldCase{"ThreePlaces", u"São Paulo, Tromsø, Århus", u"Sao Paulo, Troms, Arhus", u"ã → a|Å → A",
                 u"ø"},
        FoldCase{"SmallRingA", u"Ålesund, Håkon", u"Alesund, Hakon", u"Å → A|å → a", u""},
        FoldCase{"NearestKeepsTheAccentThePageHas", u"Hồ Chí Minh, Phố", u"Hô Chí Minh, Phô", u"ồ → ô|ố → ô",
                 u""},
        FoldCase{"CombiningMarksComposeFirst", u"c\u030Cevapi, a\u0303", u"čevapi, a", u"ã → a", u""},
        FoldCase{"EachCharacterNamedOnce", u"ããøø", u"aa", u"ã → a", u"ø"},
        FoldCase{"NoBaseLetter", u"Æbeltoft 中 \U0001F600", u"beltoft  ", u"", u"Æ|中|\U0001F600"},
        FoldCase{"MinusSign", u"\u22125 °C", u"-5 °C", u"\u2212 → -", u""},
        FoldCase{"GreekBaseIsNotOnThePage", u"ά", u"", u"", u"ά"}, FoldCase{"Empty", u"", u"", u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

// Replacements and refusals are each joined by ", " and the two parts by "; "; an empty part is
// left out, and unchanged text gives an empty note.
TEST(Folding, NoteSaysWhatAndWhy) {
  EXPECT_EQ(FoldToCp1250(u"São Paulo, Tromsø, Århus").note,
            QStringLiteral(
                "Datoteka tavorina hrani le znake kodne strani 1250: zamenjano ã → a, Å → A; izpuščeno ø."));
  EXPECT_EQ(FoldToCp1250(u"Tromsø").note,
            QStringLiteral("Datoteka tavorina hrani le znake kodne strani 1250: izpuščeno ø."));
  EXPECT_EQ(FoldToCp1250(u"Ljubljana").note, QString());
}

}  // namespace
}  // namespace tavorin
