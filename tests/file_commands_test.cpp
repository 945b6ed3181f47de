/*
 * Drives the chart file commands through a ChartDocument tied to a FakeView and ScriptedDialogs,
 * with files kept in a temporary folder. Each command takes the answers and paths queued in the
 * dialogs in order. The tests then check the questions, dialog counts and errors the dialogs
 * recorded, the document's chart, file name and modified flag, the view's caption and redraw
 * count, and the files on disk. SetUp links the view back to the document and seeds a captioned
 * two-month chart, so a replaced chart shows in its caption. A queue left empty acts as a
 * cancelled dialog.
 */
#include "chart_file/file_commands.h"
#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "chart_file/picture_file.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

// The window without a window: it draws what the document holds.
class FakeView final : public ChartView {
 public:
  // Set in SetUp; Redraw and UpdateCaption dereference it, so it must point at the document before
  // any edit.
  const ChartDocument* document = nullptr;
  QString caption = QStringLiteral("Tavorin");
  int redraws = 0;
  int shows = 0;

  void ShowChart() override { ++shows; }
  // Redraw really draws the document's chart, so the tests that store "1e400" see ChartFloatError
  // come out of the edit or open call; the counter rises before the drawing can throw.
  void Redraw() override {
    ++redraws;
    QImage picture;
    DrawChart(document->Chart(), QSize(ChartImageWidth, DefaultChartImageHeight), picture);
  }
  // caption starts as "Tavorin", the text WindowCaption gives for an empty file name, so a test
  // can tell whether a command updated it.
  void UpdateCaption() override { caption = WindowCaption(document->FileName()); }
  int PictureHeight() const override { return DefaultChartImageHeight; }
};

// kAskNew is asked before New, Open or a drop; kAskChanges or kAskNewChart is asked on closing,
// depending on whether the chart has a file.
const QString kAskNew = QString::fromUtf16(AskSaveBeforeNew);
const QString kAskChanges = QString::fromUtf16(AskSaveChanges);
const QString kAskNewChart = QString::fromUtf16(AskSaveNewChart);

class FileCommands : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  // m_view is declared before m_document because the document is built with a reference to it and
  // members are initialised in declaration order.
  FakeView m_view;
  ChartDocument m_document{m_view};
  ScriptedDialogs m_dialogs;

  QString Path(const char* name) const { return m_dir.filePath(QLatin1StringView(name)); }

  void SetUp() override {
    m_view.document = &m_document;
    // The seeded chart holds two months per row and ScaleMode 2, which ExpectEmptied expects New
    // to keep; the caption "Staro" marks the old chart in the Open tests.
    ChartState chart = ChartWith({u"1", u"2"}, {u"10", u"20"}, 2);
    chart.caption = QStringLiteral("Staro");
    m_document.SetChart(chart);
  }

  void WriteFile(const char* name, const QByteArray& bytes) const {
    QFile file(Path(name));
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on and
    // fails at its later checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  ChartState Saved(const char* name) const {
    ChartState state;
    // A save is checked by reading the file back; a file that does not open fails the test and
    // yields a default ChartState.
    EXPECT_TRUE(LoadChartFile(Path(name), state).opened) << name;
    return state;
  }

  void ExpectEmptied() const {
    EXPECT_EQ(m_document.Chart().caption, QString());
    EXPECT_EQ(m_document.Chart().temperatures, (std::array<QString, 12>{}));
    EXPECT_EQ(m_document.Chart().precipitation, (std::array<QString, 12>{}));
    EXPECT_EQ(m_document.Chart().ScaleMode, 2);  // New keeps the preset
    EXPECT_EQ(m_document.FileName(), QString());
    EXPECT_EQ(m_view.caption, QStringLiteral("Tavorin"));
    EXPECT_FALSE(m_document.Modified());
  }
};

// ---- the document --------------------------------------------------------------------

TEST_F(FileCommands, EachEditOfTheUserIsKeptAsUnsavedAndRedrawn) {
  // Each edit starts from a cleared flag and must set it, change the chart and cause exactly one
  // redraw. Months count from 1: EditCell(3, PrecipitationRow, ...) writes precipitation[2].
  const std::pair<const char*, std::function<void(ChartDocument&)>> edits[] = {
      {"cell", [](ChartDocument& d) { d.EditCell(3, PrecipitationRow, QStringLiteral("40")); }},
      {"caption", [](ChartDocument& d) { d.EditCaption(QStringLiteral("Novo")); }},
      {"preset", [](ChartDocument& d) { d.ChooseScaleMode(3); }},
  };
  for (const auto& [name, edit] : edits) {
    m_document.SetModified(false);
    const ChartState before = m_document.Chart();
    const int redraws = m_view.redraws;
    edit(m_document);
    EXPECT_TRUE(m_document.Modified()) << name;
    EXPECT_NE(m_document.Chart(), before) << name;
    EXPECT_EQ(m_view.redraws, redraws + 1) << name;
  }
  EXPECT_EQ(m_document.Chart().precipitation[2], QStringLiteral("40"));
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Novo"));
  EXPECT_EQ(m_document.Chart().params, *PresetParams(3));
}

TEST_F(FileCommands, AnEditThatCannotBeDrawnIsStillKept) {
  m_document.SetModified(false);
  // The value is stored and the flag set even though the redraw throws, so an undrawable entry is
  // not lost.
  EXPECT_THROW(m_document.EditCell(1, TemperatureRow, QStringLiteral("1e400")), ChartFloatError);
  EXPECT_EQ(m_document.Chart().temperatures[0], QStringLiteral("1e400"));
  EXPECT_TRUE(m_document.Modified());
}

// ---- New -----------------------------------------------------------------------------

TEST_F(FileCommands, NewWithoutChangesAsksNothing) {
  m_document.SetFileName(Path("a.tvr"));
  // With no changes New asks nothing, yet it still clears the file name set here and redraws once.
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  ExpectEmptied();
  EXPECT_EQ(m_view.redraws, 1);
}

TEST_F(FileCommands, NewAnsweredNoDropsTheChanges) {
  m_document.SetModified(true);
  m_dialogs.answers = {Answer::No};
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskNew});
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  ExpectEmptied();
}

TEST_F(FileCommands, NewAnsweredYesSavesToTheChartsFileFirst) {
  m_document.SetModified(true);
  m_document.SetFileName(Path("a.tvr"));
  const ChartState before = m_document.Chart();
  // Yes with a file name saves there without a save dialog, and the file holds the chart as it was
  // before emptying.
  m_dialogs.answers = {Answer::Yes};
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  EXPECT_EQ(Saved("a.tvr"), before);
  ExpectEmptied();
}

TEST_F(FileCommands, NewAnsweredYesWithoutAFileAsksWhere) {
  m_document.SetModified(true);
  const ChartState before = m_document.Chart();
  m_dialogs.answers = {Answer::Yes};
  m_dialogs.savePaths = {Path("novi.tvr")};
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(Saved("novi.tvr"), before);
  ExpectEmptied();
}

TEST_F(FileCommands, NewIsCancelledByAnUnansweredQuestionOrACancelledSaveDialog) {
  // Cancel ends at the question; Yes with nothing in savePaths opens one save dialog that returns
  // nothing. Either way nothing changes and the folder stays empty. The dialogs are reset each
  // round because their records add up.
  for (const bool closeQuestion : {true, false}) {
    m_document.SetModified(true);
    const ChartState before = m_document.Chart();
    m_dialogs.answers = {closeQuestion ? Answer::Cancel : Answer::Yes};  // Yes, then no file chosen
    EXPECT_FALSE(NewChart(m_document, m_dialogs));
    EXPECT_EQ(m_document.Chart(), before);
    EXPECT_TRUE(m_document.Modified());
    EXPECT_EQ(m_dialogs.saveDialogs, closeQuestion ? 0 : 1);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    m_dialogs = ScriptedDialogs();
  }
}

TEST_F(FileCommands, NewStopsAtAFailedSave) {
  m_document.SetModified(true);
  // The folders "ni/mape" do not exist, so the save fails and New stops with one error, keeping
  // chart and flag.
  m_document.SetFileName(Path("ni/mape/a.tvr"));
  const ChartState before = m_document.Chart();
  m_dialogs.answers = {Answer::Yes};
  EXPECT_FALSE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_EQ(m_document.Chart(), before);
  EXPECT_TRUE(m_document.Modified());
}

// ---- Open ----------------------------------------------------------------------------

TEST_F(FileCommands, OpenReadsTheFileIntoAnEmptiedChart) {
  // The file holds a caption, the scale mode and one temperature; lines it lacks leave their cells
  // empty rather than keeping the old chart's values. The caption gets a trailing space, as
  // WindowCaption forms it.
  WriteFile("k.tvr", "Koper\r\n1\r\n5,5\r\n");  // a short file: no line for the other cells
  m_dialogs.openPaths = {Path("k.tvr")};
  EXPECT_TRUE(OpenChart(m_document, m_dialogs));
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  ChartState expected = ChartWith({u"5,5"}, {}, 1);
  expected.caption = QStringLiteral("Koper");
  EXPECT_EQ(m_document.Chart(), expected);
  EXPECT_EQ(m_document.FileName(), Path("k.tvr"));
  EXPECT_EQ(m_view.caption, QStringLiteral("Tavorin - k "));
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(m_view.redraws, 1);
}

TEST_F(FileCommands, OpenAsksAboutUnsavedChangesFirst) {
  WriteFile("k.tvr", "Koper\r\n1\r\n");
  m_document.SetModified(true);
  // Open asks the same question as New: Cancel stops before the open dialog, while No drops the
  // changes and opens.
  m_dialogs.answers = {Answer::Cancel};
  EXPECT_FALSE(OpenChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskNew});
  EXPECT_EQ(m_dialogs.openDialogs, 0);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Staro"));

  m_dialogs = ScriptedDialogs();
  m_dialogs.answers = {Answer::No};
  m_dialogs.openPaths = {Path("k.tvr")};
  EXPECT_TRUE(OpenChart(m_document, m_dialogs));
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Koper"));
}

TEST_F(FileCommands, OpenOfAFileThatCannotBeReadChangesNothing) {
  m_document.SetFileName(Path("prej.tvr"));
  const ChartState before = m_document.Chart();
  // A missing file and the temporary folder itself both fail to read; each gives one error and
  // leaves chart, file name and redraw count untouched.
  for (const QString& path : {Path("ni.tvr"), m_dir.path()}) {
    m_dialogs.openPaths = {path};
    EXPECT_FALSE(OpenChart(m_document, m_dialogs));
    EXPECT_EQ(m_dialogs.errors.size(), 1) << path;
    EXPECT_EQ(m_document.Chart(), before);
    EXPECT_EQ(m_document.FileName(), Path("prej.tvr"));
    EXPECT_EQ(m_view.redraws, 0);
    m_dialogs = ScriptedDialogs();
  }
}

TEST_F(FileCommands, OpenCancelledChangesNothing) {
  const ChartState before = m_document.Chart();
  // With no path queued, the open dialog is counted once and returns nothing.
  EXPECT_FALSE(OpenChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.openDialogs, 1);
  EXPECT_EQ(m_document.Chart(), before);
}

TEST_F(FileCommands, AFloatErrorInTheRedrawAfterOpenLeavesTheFlag) {
  WriteFile("v.tvr", "Kraj\r\n1\r\n1e400\r\n");
  m_document.SetModified(true);
  m_dialogs.answers = {Answer::No};
  m_dialogs.openPaths = {Path("v.tvr")};
  // The chart is already replaced when the redraw throws, and the flag set before Open is still
  // set afterwards.
  EXPECT_THROW(OpenChart(m_document, m_dialogs), ChartFloatError);
  EXPECT_EQ(m_document.Chart().temperatures[0], QStringLiteral("1e400"));
  EXPECT_TRUE(m_document.Modified());
}

// ---- Save and Save as ----------------------------------------------------------------

TEST_F(FileCommands, SaveWithAFileWritesWithoutADialog) {
  m_document.SetFileName(Path("a.tvr"));
  m_document.SetModified(true);
  // The caption is set to a marker to show that saving to a known file does not update it.
  m_view.caption = QStringLiteral("unchanged");
  EXPECT_TRUE(SaveChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  EXPECT_EQ(Saved("a.tvr"), m_document.Chart());
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(m_view.caption, QStringLiteral("unchanged"));
}

TEST_F(FileCommands, SaveWithoutAFileIsSaveAs) {
  // Save without a file name acts as Save As: one dialog, then the chosen name, a new caption and
  // a cleared flag.
  m_document.SetModified(true);
  m_dialogs.savePaths = {Path("Ljubljana.tvr")};
  EXPECT_TRUE(SaveChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.saveDialogs, 1);
  EXPECT_EQ(m_document.FileName(), Path("Ljubljana.tvr"));
  EXPECT_EQ(m_view.caption, QStringLiteral("Tavorin - Ljubljana "));
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(Saved("Ljubljana.tvr"), m_document.Chart());
}

TEST_F(FileCommands, SaveCancelledDoesNothing) {
  m_document.SetModified(true);
  EXPECT_FALSE(SaveChart(m_document, m_dialogs));
  EXPECT_TRUE(m_document.Modified());
  EXPECT_EQ(m_document.FileName(), QString());
}

TEST_F(FileCommands, SaveAsReplacesAnExistingFileWithoutAQuestion) {
  // An existing file is overwritten and no question is asked.
  WriteFile("a.tvr", "old");
  m_dialogs.savePaths = {Path("a.tvr")};
  EXPECT_TRUE(SaveChartAs(m_document, m_dialogs));
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  EXPECT_EQ(Saved("a.tvr"), m_document.Chart());
}

TEST_F(FileCommands, AFailedSaveShowsItsErrorAndKeepsTheFlag) {
  // The save into missing folders fails with one error; the flag stays set and the caption is not
  // updated.
  m_document.SetModified(true);
  m_dialogs.savePaths = {Path("ni/mape/a.tvr")};
  EXPECT_FALSE(SaveChartAs(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_TRUE(m_document.Modified());
  EXPECT_EQ(m_document.FileName(), Path("ni/mape/a.tvr"));  // the chosen path is kept
  EXPECT_EQ(m_view.caption, QStringLiteral("Tavorin"));
}

// ---- pictures and dropped files ------------------------------------------------------

TEST_F(FileCommands, SavePictureWritesAPrintablePictureOfTheChart) {
  // The three queued paths serve three calls in order. The PNG must match, pixel for pixel after
  // conversion to RGB32, a drawing at DefaultPrintScale; the SVG and PDF are only checked to
  // exist.
  m_dialogs.picturePaths = {Path("tisk.png"), Path("v.svg"), Path("v.pdf")};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SavePicture(m_document, m_dialogs)) << m_dialogs.errors.join(u'\n');
  QImage expected;
  DrawChart(m_document.Chart(), QSize(ChartImageWidth, DefaultChartImageHeight), expected, DefaultPrintScale);
  EXPECT_EQ(QImage(Path("tisk.png")).convertToFormat(QImage::Format_RGB32), expected);
  EXPECT_TRUE(QFile::exists(Path("v.svg")));
  EXPECT_TRUE(QFile::exists(Path("v.pdf")));
  EXPECT_FALSE(m_document.Modified());  // a picture is no save of the chart
}

TEST_F(FileCommands, SavePictureRefusesAnUnknownKindAndTellsOfFailures) {
  // A .jpg path is refused with an error and no file is written.
  m_dialogs.picturePaths = {Path("slika.jpg")};
  EXPECT_FALSE(SavePicture(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_FALSE(QFile::exists(Path("slika.jpg")));

  // SetChart stores "1e400" without the exception that EditCell raises, so the next picture fails
  // to draw; this is reported as a second error and leaves no file.
  ChartState changed = m_document.Chart();
  changed.temperatures[0] = QStringLiteral("1e400");
  m_document.SetChart(changed);
  m_dialogs.picturePaths = {Path("slika.png")};
  EXPECT_FALSE(SavePicture(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 2);
  EXPECT_FALSE(QFile::exists(Path("slika.png")));

  EXPECT_FALSE(SavePicture(m_document, m_dialogs));  // cancelled
  EXPECT_EQ(m_dialogs.errors.size(), 2);
}

TEST_F(FileCommands, ADroppedChartOpensAfterTheQuestion) {
  WriteFile("k.tvr", "Koper\r\n3\r\n");
  m_document.SetModified(true);
  // The two answers serve the two drops in turn: Cancel refuses the first and No lets the second
  // open, each after kAskNew.
  m_dialogs.answers = {Answer::Cancel, Answer::No};
  EXPECT_FALSE(OpenDroppedChart(m_document, m_dialogs, Path("k.tvr")));
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Staro"));
  EXPECT_TRUE(OpenDroppedChart(m_document, m_dialogs, Path("k.tvr")));
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Koper"));
  EXPECT_EQ(m_dialogs.questions, (QStringList{kAskNew, kAskNew}));
  EXPECT_EQ(m_document.FileName(), Path("k.tvr"));
}

// ---- closing -------------------------------------------------------------------------

struct CloseCase {
  const char* name;
  bool modified;
  bool hasFile;
  std::deque<Answer> answers;
  std::deque<std::optional<QString>> savePaths;
  bool mayClose;
  int questions;
  bool saved;
  // PrintTo makes gtest show only the case name when it prints a parameter.
  friend void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }
};

class Closing : public FileCommands, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, AsksWhatItMustAndStaysOpenWhenItShould) {
  const CloseCase& c = GetParam();
  m_document.SetModified(c.modified);
  if (c.hasFile) m_document.SetFileName(Path("a.tvr"));
  m_dialogs.answers = c.answers;
  for (const auto& path : c.savePaths)
    m_dialogs.savePaths.push_back(path ? std::optional(Path(path->toLatin1())) : path);
  EXPECT_EQ(MayCloseChart(m_document, m_dialogs), c.mayClose);
  EXPECT_EQ(m_dialogs.questions.size(), c.questions);
  if (c.questions > 0) {
    // saved is judged by whether a.tvr exists afterwards, which only a save on closing can cause
    // here.
    EXPECT_EQ(m_dialogs.questions.front(), c.hasFile ? kAskChanges : kAskNewChart);
  }
  EXPECT_EQ(QFile::exists(Path("a.tvr")), c.saved);
}

// Only Cancel, or Yes followed by no chosen file, keeps the window open; an unmodified chart
// closes without a question.
INSTANTIATE_TEST_SUITE_P(
    Answers, Closing,
    ::testing::Values(
        CloseCase{"Unmodified", false, true, {}, {}, true, 0, false},
        CloseCase{"WithFileYes", true, true, {Answer::Yes}, {}, true, 1, true},
        CloseCase{"WithFileNo", true, true, {Answer::No}, {}, true, 1, false},
        CloseCase{"WithFileUnanswered", true, true, {Answer::Cancel}, {}, false, 1, false},
        CloseCase{"NewChartYes", true, false, {Answer::Yes}, {QStringLiteral("a.tvr")}, true, 1, true},
        CloseCase{"NewChartYesThenNoFileChosen", true, false, {Answer::Yes}, {std::nullopt}, false, 1, false},
        CloseCase{"NewChartNo", true, false, {Answer::No}, {}, true, 1, false},
        CloseCase{"NewChartUnanswered", true, false, {Answer::Cancel}, {}, false, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommands, AFailedSaveOnClosingKeepsTheWindowOpen) {
  m_document.SetModified(true);
  m_document.SetFileName(Path("ni/mape/a.tvr"));
  m_dialogs.answers = {Answer::Yes};
  // A save that fails while closing keeps the window open and shows one error.
  EXPECT_FALSE(MayCloseChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
}

// ---- start-up ------------------------------------------------------------------------

TEST_F(FileCommands, StartUpWithAFile) {
  WriteFile("k.tvr", "Koper\r\n3\r\n");
  // The chart is emptied first so the start-up tests can tell what opening changed.
  m_document.SetChart(ChartState{});
  OpenChartAtStart(m_document, m_dialogs, Path("k.tvr"));
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Koper"));
  EXPECT_EQ(m_document.Chart().ScaleMode, 3);
  EXPECT_EQ(m_document.FileName(), Path("k.tvr"));
  EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

TEST_F(FileCommands, StartUpWithAMissingFileNamesANewChart) {
  m_document.SetChart(ChartState{});
  // A path with no file becomes the new chart's file name, and no error is shown.
  OpenChartAtStart(m_document, m_dialogs, Path("novi.tvr"));
  EXPECT_EQ(m_document.Chart(), ChartState{});
  EXPECT_EQ(m_document.FileName(), Path("novi.tvr"));
  EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

TEST_F(FileCommands, StartUpWithAnUnreadablePathShowsTheError) {
  m_document.SetChart(ChartState{});
  // A folder path cannot be read: one error is shown, and neither a file name nor a chart is
  // taken.
  OpenChartAtStart(m_document, m_dialogs, m_dir.path());
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_EQ(m_document.FileName(), QString());
  EXPECT_EQ(m_document.Chart(), ChartState{});
}

// ---- the window caption --------------------------------------------------------------

TEST(WindowCaption, NamesTheFileWithoutItsExtension) {
  // Only the last extension is removed, a dot in a folder name is not taken for one, a name
  // without an extension stays whole and "/tmp/.tvr" leaves an empty name; a space follows each
  // name, and an empty path gives "Tavorin" alone.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Tavorin"},
      {"/home/ana/Ljubljana.tvr", "Tavorin - Ljubljana "},
      {"Ljubljana.tvr", "Tavorin - Ljubljana "},
      {"/tmp/brez", "Tavorin - brez "},
      {"/tmp/dva.pika.tvr", "Tavorin - dva.pika "},
      {"/tmp/.tvr", "Tavorin -  "},
      {"/tmp/mapa.d/ime", "Tavorin - ime "},
#ifdef Q_OS_WIN
      {"C:\\podatki\\Ljubljana.tvr", "Tavorin - Ljubljana "},
      {"C:Ljubljana.tvr", "Tavorin - Ljubljana "},
#endif
  };
  for (const auto& [path, caption] : cases) {
    EXPECT_EQ(WindowCaption(QString::fromUtf8(path)), QString::fromUtf8(caption)) << path;
  }
}

}  // namespace
}  // namespace tavorin
