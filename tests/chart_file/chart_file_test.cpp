// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace tavorin {
namespace {

// Each line, including the last one, ends with CR LF, as the chart file format expects.
QByteArray Lines(std::initializer_list<const char*> lines) {
  QByteArray bytes;
  for (const char* line : lines) bytes += QByteArray(line) + "\r\n";
  return bytes;
}

// One empty line each for the 12 temperature cells and the 12 precipitation cells.
QByteArray EmptyCells() {
  QByteArray bytes;
  for (int i = 0; i < 24; ++i) bytes += "\r\n";
  return bytes;
}

// A chart shown before a file is read into it.
ChartState Before() {
  // Filled cells, preset 2 and a caption make it visible which fields a read overwrites and which
  // it keeps.
  ChartState state = ChartWith({u"1", u"2", u"3"}, {u"10", u"20"}, 2);
  state.caption = QStringLiteral("Prej");
  return state;
}

// ---- writing -------------------------------------------------------------------------

TEST(ChartFileBytes, AnUntouchedChartIs26Lines) {
  const auto bytes = ChartFileBytes(ChartState{});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, QByteArray("\r\n1\r\n") + EmptyCells());
}

TEST(ChartFileBytes, KeepsTextsAsTypedInCodePage1250) {
  ChartState state = ChartWith({u"-1,1", u"abc", u" 3 "}, {u"88"}, 3);
  state.caption = QStringLiteral("Črnomelj – Žužemberk");
  // A mode with no preset is still written as it stands.
  state.ScaleMode = -5;
  const auto bytes = ChartFileBytes(state);
  ASSERT_TRUE(bytes);
  QByteArray expected =
      "\xC8rnomelj \x96 \x8Eu\x9E"
      "emberk\r\n-5\r\n-1,1\r\nabc\r\n 3 \r\n";
  // Nine empty temperature lines follow the three given ones, and eleven empty precipitation lines
  // follow 88.
  for (int i = 0; i < 9; ++i) expected += "\r\n";
  expected += "88\r\n";
  for (int i = 0; i < 11; ++i) expected += "\r\n";
  EXPECT_EQ(*bytes, expected);
}

struct UnstorableCase {
  const char* name;
  // True puts the text in the caption; false puts it in precipitation cell 4.
  bool inCaption;
  const char16_t* text;
  friend void PrintTo(const UnstorableCase& c, std::ostream* out) { *out << c.name; }
};

class Unstorable : public ::testing::TestWithParam<UnstorableCase> {};

TEST_P(Unstorable, IsRefusedWithAReason) {
  ChartState state;
  (GetParam().inCaption ? state.caption : Cell(state, 4, PrecipitationRow)) =
      QString::fromUtf16(GetParam().text);
  // A refusal carries a non-empty Reason instead of bytes.
  const Expected<QByteArray> bytes = ChartFileBytes(state);
  EXPECT_FALSE(bytes);
  EXPECT_FALSE(bytes.Reason().isEmpty());
}

// Characters outside code page 1250 are refused, and so are line breaks, since each text takes
// exactly one line.
INSTANTIATE_TEST_SUITE_P(Texts, Unstorable,
                         ::testing::Values(UnstorableCase{"ForeignCharacter", true, u"Peking 北京"},
                                           UnstorableCase{"LineFeed", false, u"1\n2"},
                                           UnstorableCase{"CarriageReturn", false, u"1\r"},
                                           UnstorableCase{"CaptionWithLineFeed", true, u"a\nb"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveChartFile, WritesAndReplacesTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Ljubljana.tvr"));
  // The old file is longer than the new bytes, so leftover tail bytes would show in the
  // comparison.
  WriteTestFile(path, "old contents that are longer than the new ones ...........................");
  ChartState state;
  state.caption = QStringLiteral("Ljubljana");
  QString error;
  ASSERT_TRUE((error = SaveChartFile(path, state).Reason()).isEmpty()) << error;
  EXPECT_EQ(ReadTestFile(path), *ChartFileBytes(state));
  // No temporary or backup file may remain beside the saved one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ljubljana.tvr")});
}

TEST(SaveChartFile, AFailedSaveReportsAndLeavesTheOldFileAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("star.tvr"));
  const QByteArray old = Lines({"Stari", "1"});
  WriteTestFile(path, old);
  ChartState state;
  // The caption cannot be stored, so the save fails before the old file is touched.
  state.caption = QStringLiteral("Tokio 東京");
  QString error;
  EXPECT_FALSE((error = SaveChartFile(path, state).Reason()).isEmpty());
  // The reason names the file.
  EXPECT_TRUE(error.contains(QStringLiteral("star.tvr"))) << error;
  EXPECT_EQ(ReadTestFile(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("star.tvr")});
}

TEST(SaveChartFile, AMissingFolderIsReported) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ni/take/mape.tvr"));
  QString error;
  EXPECT_FALSE((error = SaveChartFile(path, ChartState{}).Reason()).isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("mape.tvr"))) << error;
  // The missing folders are not created, and no file appears.
  EXPECT_FALSE(QFile::exists(path));
}

// ---- reading -------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  QByteArray bytes;
  // The expected state starts as Before(), so each lambda lists only what the file changes.
  std::function<void(ChartState&)> expect;  // applied to Before() to give the expected state
  friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, GivesTheExpectedChart) {
  ChartState state = Before();
  // The reading starts from Before(), so cells the file never reaches keep their earlier text.
  ASSERT_TRUE(ReadChartBytes(GetParam().bytes, state));
  ChartState expected = Before();
  GetParam().expect(expected);
  EXPECT_EQ(state.caption, expected.caption);
  EXPECT_EQ(state.ScaleMode, expected.ScaleMode);
  EXPECT_EQ(state.params, expected.params);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(Cell(state, n, TemperatureRow), Cell(expected, n, TemperatureRow)) << "temperature " << n;
    EXPECT_EQ(Cell(state, n, PrecipitationRow), Cell(expected, n, PrecipitationRow)) << "precipitation " << n;
  }
}

void Preset(ChartState& s, int mode) {
  // The mode is always recorded, but ApplyScaleMode changes params only for a known preset.
  s.ScaleMode = mode;
  ApplyScaleMode(mode, s.params);
}

const ReadCase kReadCases[] = {
    {"Full",
     Lines({"Kraj", "3", "-0,3", "1,6"}) + Lines({"", "", "", "", "", "", "", "", "", ""}) +
         Lines({"69", "70", "", "", "", "", "", "", "", "", "", "100"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       Preset(s, 3);
       s.temperatures = {QStringLiteral("-0,3"), QStringLiteral("1,6")};
       s.precipitation = {QStringLiteral("69"), QStringLiteral("70")};
       s.precipitation[11] = QStringLiteral("100");
     }},
    {"EndsAfterLine2", Lines({"Kraj", "1"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       Preset(s, 1);
     }},
    {"UnknownPresetKeepsTheScale", Lines({"Kraj", "5", "7"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       s.ScaleMode = 5;
       s.temperatures[0] = QStringLiteral("7");
     }},
    {"OneLine", "Kraj",
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       s.ScaleMode = 0;
     }},
    {"Empty", "",
     [](ChartState& s) {
       s.caption.clear();
       s.ScaleMode = 0;
     }},
    {"LineFeedsAlone", "Kraj\n3\n-1\n\n4\n",
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       Preset(s, 3);
       s.temperatures[0] = QStringLiteral("-1");
       s.temperatures[1].clear();
       s.temperatures[2] = QStringLiteral("4");
     }},
    {"LoneCarriageReturnsAreDropped", "Lj\rubljana\r\r\n1\r\n1\r2\r\n",
     [](ChartState& s) {
       s.caption = QStringLiteral("Ljubljana");
       Preset(s, 1);
       s.temperatures[0] = QStringLiteral("12");
     }},
    {"CtrlZAtALineStartEndsTheFile",
     Lines({"Kraj", "1", "5",
            "\x1a"
            "6",
            "7"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       Preset(s, 1);
       s.temperatures[0] = QStringLiteral("5");
     }},
    {"CtrlZInsideALineIsText",
     Lines({"Kr\x1a"
            "aj",
            "1",
            "5\x1a"
            "6"}),
     [](ChartState& s) {
       s.caption = QStringLiteral(
           "Kr\x1a"
           "aj");
       Preset(s, 1);
       s.temperatures[0] = QStringLiteral(
           "5\x1a"
           "6");
     }},
    {"CtrlZBeforeTheNumberEndsTheFile",
     Lines({"Kraj",
            " \x1a"
            "3",
            "5"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       s.ScaleMode = 0;
     }},
    {"CtrlZOnLine1EndsTheFile",
     Lines({"\x1a"
            "Kraj",
            "3", "5"}),
     [](ChartState& s) {
       s.caption.clear();
       s.ScaleMode = 0;
     }},
    {"TheNumberIsSoughtAcrossLineEnds", Lines({"Kraj", "", " \t 3  ostalo", "-1"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       Preset(s, 3);
       s.temperatures[0] = QStringLiteral("-1");
     }},
    {"SignedNumbers", Lines({"Kraj", "+3", "x"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       Preset(s, 3);
       s.temperatures[0] = QStringLiteral("x");
     }},
    {"NegativeNumber", Lines({"Kraj", "-1", "x"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       s.ScaleMode = -1;
       s.temperatures[0] = QStringLiteral("x");
     }},
    {"Line2LargestInteger", Lines({"Kraj", "-2147483648"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       s.ScaleMode = -2147483647 - 1;
     }},
    {"NoFinalLineEnd", "Kraj\r\n1\r\n7",
     [](ChartState& s) {
       s.caption = QStringLiteral("Kraj");
       Preset(s, 1);
       s.temperatures[0] = QStringLiteral("7");
     }},
    {"CodePage1250AndNulBytes", QByteArray("\xC8rna na Koro\x9Akem\r\n2\r\na\0b\r\n", 26),
     [](ChartState& s) {
       s.caption = QStringLiteral("Črna na Koroškem");
       Preset(s, 2);
       s.temperatures[0] = QString::fromUtf16(u"a\0b", 3);
     }},
    {"ExtraLinesAreIgnored", Lines({"K", "1"}) + EmptyCells() + Lines({"odveč", "še"}),
     [](ChartState& s) {
       s.caption = QStringLiteral("K");
       Preset(s, 1);
       s.temperatures = {};
       s.precipitation = {};
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, Reading, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Line 2 in every notation the platform reads, and in some it does not: the 24 cells
// survive either way, and a preset that is no integer stays what it was.
struct Line2Case {
  const char* line2;
  std::optional<int> scaleMode;  // none: the chart's own stays
  friend void PrintTo(const Line2Case& c, std::ostream* out) { *out << '"' << c.line2 << '"'; }
};

class Line2Notations : public ::testing::TestWithParam<Line2Case> {};

TEST_P(Line2Notations, KeepEveryCell) {
  QByteArray bytes = Lines({"Kraj", GetParam().line2});
  ChartState expected = Before();
  expected.caption = QStringLiteral("Kraj");
  if (const auto mode = GetParam().scaleMode) Preset(expected, *mode);
  for (int cell = 0; cell < 24; ++cell) {
    // Texts such as "t1,5" and "p12,5" make every cell distinct, so a shift by one line would
    // show.
    const QByteArray text = (cell < 12 ? "t" : "p") + QByteArray::number(cell % 12 + 1) + ",5";
    bytes += text + "\r\n";
    Cell(expected, cell % 12 + 1, cell < 12 ? TemperatureRow : PrecipitationRow) = QString::fromLatin1(text);
  }
  ChartState state = Before();
  ASSERT_TRUE(ReadChartBytes(bytes, state));
  EXPECT_EQ(state, expected);
}

// $ and 0x/0X introduce hexadecimal, and a sign may precede them. Values must fit int32. A blank
// may end the number, but a letter directly after the digits spoils it.
INSTANTIATE_TEST_SUITE_P(
    Texts, Line2Notations,
    ::testing::Values(Line2Case{"3", 3}, Line2Case{"$3", 3}, Line2Case{"0x3", 3}, Line2Case{"0X3", 3},
                      Line2Case{"$a", 10}, Line2Case{"0xFf", 255}, Line2Case{"-$2", -2}, Line2Case{"+0x1", 1},
                      Line2Case{"$7FFFFFFF", 2147483647}, Line2Case{"-0x80000000", -2147483647 - 1},
                      Line2Case{"0000000000000000000000000000002", 2},
                      // Only the first 32 characters of the run count.
                      Line2Case{"00000000000000000000000000000002garbage", 2}, Line2Case{"2 and more", 2},
                      Line2Case{"$80000000", std::nullopt}, Line2Case{"0x2", 2}, Line2Case{"$", std::nullopt},
                      Line2Case{"0x", std::nullopt}, Line2Case{"$g", std::nullopt},
                      Line2Case{"2,0", std::nullopt}, Line2Case{"1.0", std::nullopt},
                      Line2Case{"2a", std::nullopt}, Line2Case{"tri", std::nullopt},
                      Line2Case{"12345678901234567890", std::nullopt}, Line2Case{"2147483648", std::nullopt},
                      Line2Case{"-2147483649", std::nullopt}, Line2Case{"--2", std::nullopt},
                      Line2Case{"0b10", std::nullopt}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST(Reading, ALineOfAnyLength) {
  ChartState state;
  // Three million characters on one line are kept whole.
  const QByteArray longLine(3'000'000, '7');
  ASSERT_TRUE(ReadChartBytes(Lines({"K", "1"}) + longLine + "\r\n", state));
  EXPECT_EQ(state.temperatures[0].size(), longLine.size());
}

TEST(LoadChartFile, ReportsAFileThatCannotBeOpenedAndChangesNothing) {
  QTemporaryDir dir;
  // Both a missing file and a folder cannot be opened as a file.
  for (const QString& path : {dir.filePath(QStringLiteral("ni.tvr")), dir.path()}) {
    ChartState state = Before();
    const LoadResult result = LoadChartFile(path, state);
    EXPECT_FALSE(static_cast<bool>(result)) << path;
    EXPECT_FALSE(result.Reason().isEmpty());
    // A failed load leaves the whole state untouched.
    EXPECT_EQ(state, Before());
  }
}

TEST(LoadChartFile, ReadsTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("k.tvr"));
  WriteTestFile(path, Lines({"Koper", "2", "5,5"}));
  ChartState state = Before();
  // Of the 24 cells, only the first is checked, and its text is kept as typed.
  ASSERT_TRUE(LoadChartFile(path, state));
  EXPECT_EQ(state.caption, QStringLiteral("Koper"));
  EXPECT_EQ(state.temperatures[0], QStringLiteral("5,5"));
}

// ---- both ways -----------------------------------------------------------------------

class GoldenFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenFiles, ReadThenWrittenGiveTheSameBytes) {
  const QByteArray original =
      ReadTestFile(TestDataPath(QStringLiteral("golden/%1.tvr").arg(QLatin1StringView(GetParam()))));
  ASSERT_FALSE(original.isEmpty());
  ChartState state;
  ASSERT_TRUE(ReadChartBytes(original, state));
  // A read followed by a write must reproduce every golden file byte for byte.
  EXPECT_EQ(ChartFileBytes(state), original);
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenFiles,
                         ::testing::Values("empty_preset1", "ljubljana", "preset3_mixed", "unknown_preset",
                                           "ties_half", "negative_and_tall"));

TEST(BothWays, ATextStartingWithCtrlZDoesNotEndTheFile) {
  // Read from a line that starts with a CR and then Ctrl+Z; written the same way.
  const QByteArray bytes = Lines({"K", "1",
                                  "\r\x1a"
                                  "5",
                                  "6"});
  ChartState state;
  ASSERT_TRUE(ReadChartBytes(bytes, state));
  // The CR before Ctrl+Z is dropped as a lone CR, so the line no longer starts with Ctrl+Z. The
  // cell is then read as text.
  EXPECT_EQ(state.temperatures[0], QStringLiteral("\x1a"
                                                  "5"));
  EXPECT_EQ(state.temperatures[1], QStringLiteral("6"));
  const auto written = ChartFileBytes(state);
  ASSERT_TRUE(written);
  // The writer puts a CR before a text starting with Ctrl+Z again, so the output begins with the
  // very same bytes.
  EXPECT_TRUE(written->startsWith(bytes));
  ChartState again;
  ASSERT_TRUE(ReadChartBytes(*written, again));
  // Reading the written bytes once more gives the same state, so the text survives repeated saves.
  EXPECT_EQ(again, state);
}

TEST(BothWays, TextsThatAreNoNumbersSurvive) {
  // Invalid and OutOfRange texts, control characters and symbols within code page 1250 are stored
  // as typed and not as numbers.
  ChartState state =
      ChartWith({u"12,5", u"abc", u"  -3 ", u"1,2,3", u"°C", u"\x01\x7f"}, {u"1e400", u"š"}, 2);
  state.caption = QStringLiteral("Čatež ob Savi ‰ €");
  ChartState read;
  const auto bytes = ChartFileBytes(state);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(ReadChartBytes(*bytes, read));
  EXPECT_EQ(read, state);
}

}  // namespace
}  // namespace tavorin
