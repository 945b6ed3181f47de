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

#include <gtest/gtest.h>

namespace tavorin {
namespace {

// The document as the window would be, without a window.
class FakeDocument final : public ChartDocument {
 public:
  ChartState chart;
  QString fileName;
  bool modified = false;
  QString caption = QStringLiteral("Tavorin");
  int redraws = 0;

  const ChartState& Chart() const override { return chart; }
  void SetChart(const ChartState& c) override { chart = c; }
  const QString& FileName() const override { return fileName; }
  void SetFileName(const QString& path) override { fileName = path; }
  bool Modified() const override { return modified; }
  void SetModified(bool m) override { modified = m; }
  void Redraw() override {
    ++redraws;
    QImage picture;
    DrawChart(chart, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
  }
  void UpdateCaption() override { caption = WindowCaption(fileName); }
  int PictureHeight() const override { return DefaultChartImageHeight; }
};

const QString kAskNew = QString::fromUtf16(AskSaveBeforeNew);
const QString kAskChanges = QString::fromUtf16(AskSaveChanges);
const QString kAskNewChart = QString::fromUtf16(AskSaveNewChart);

class FileCommands : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  FakeDocument m_document;
  ScriptedDialogs m_dialogs;

  QString Path(const char* name) const { return m_dir.filePath(QLatin1StringView(name)); }

  void SetUp() override {
    m_document.chart = ChartWith({u"1", u"2"}, {u"10", u"20"}, 2);
    m_document.chart.caption = QStringLiteral("Staro");
  }

  void WriteFile(const char* name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  ChartState Saved(const char* name) const {
    ChartState state;
    EXPECT_TRUE(LoadChartFile(Path(name), state).opened) << name;
    return state;
  }

  void ExpectEmptied() const {
    EXPECT_EQ(m_document.chart.caption, QString());
    EXPECT_EQ(m_document.chart.temperatures, (std::array<QString, 12>{}));
    EXPECT_EQ(m_document.chart.precipitation, (std::array<QString, 12>{}));
    EXPECT_EQ(m_document.chart.ScaleMode, 2);  // New keeps the preset
    EXPECT_EQ(m_document.fileName, QString());
    EXPECT_EQ(m_document.caption, QStringLiteral("Tavorin"));
    EXPECT_FALSE(m_document.modified);
  }
};

// ---- New -----------------------------------------------------------------------------

TEST_F(FileCommands, NewWithoutChangesAsksNothing) {
  m_document.fileName = Path("a.tvr");
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  ExpectEmptied();
  EXPECT_EQ(m_document.redraws, 1);
}

TEST_F(FileCommands, NewAnsweredNoDropsTheChanges) {
  m_document.modified = true;
  m_dialogs.answers = {Answer::No};
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskNew});
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  ExpectEmptied();
}

TEST_F(FileCommands, NewAnsweredYesSavesToTheChartsFileFirst) {
  m_document.modified = true;
  m_document.fileName = Path("a.tvr");
  const ChartState before = m_document.chart;
  m_dialogs.answers = {Answer::Yes};
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  EXPECT_EQ(Saved("a.tvr"), before);
  ExpectEmptied();
}

TEST_F(FileCommands, NewAnsweredYesWithoutAFileAsksWhere) {
  m_document.modified = true;
  const ChartState before = m_document.chart;
  m_dialogs.answers = {Answer::Yes};
  m_dialogs.savePaths = {Path("novi.tvr")};
  EXPECT_TRUE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(Saved("novi.tvr"), before);
  ExpectEmptied();
}

TEST_F(FileCommands, NewIsCancelledByAnUnansweredQuestionOrACancelledSaveDialog) {
  for (const bool closeQuestion : {true, false}) {
    m_document.modified = true;
    const ChartState before = m_document.chart;
    m_dialogs.answers = {closeQuestion ? Answer::Cancel : Answer::Yes};  // Yes, then no file chosen
    EXPECT_FALSE(NewChart(m_document, m_dialogs));
    EXPECT_EQ(m_document.chart, before);
    EXPECT_TRUE(m_document.modified);
    EXPECT_EQ(m_dialogs.saveDialogs, closeQuestion ? 0 : 1);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    m_dialogs = ScriptedDialogs();
  }
}

TEST_F(FileCommands, NewStopsAtAFailedSave) {
  m_document.modified = true;
  m_document.fileName = Path("ni/mape/a.tvr");
  const ChartState before = m_document.chart;
  m_dialogs.answers = {Answer::Yes};
  EXPECT_FALSE(NewChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_EQ(m_document.chart, before);
  EXPECT_TRUE(m_document.modified);
}

// ---- Open ----------------------------------------------------------------------------

TEST_F(FileCommands, OpenReadsTheFileIntoAnEmptiedChart) {
  WriteFile("k.tvr", "Koper\r\n1\r\n5,5\r\n");  // a short file: no line for the other cells
  m_dialogs.openPaths = {Path("k.tvr")};
  EXPECT_TRUE(OpenChart(m_document, m_dialogs));
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  ChartState expected = ChartWith({u"5,5"}, {}, 1);
  expected.caption = QStringLiteral("Koper");
  EXPECT_EQ(m_document.chart, expected);
  EXPECT_EQ(m_document.fileName, Path("k.tvr"));
  EXPECT_EQ(m_document.caption, QStringLiteral("Tavorin - k "));
  EXPECT_FALSE(m_document.modified);
  EXPECT_EQ(m_document.redraws, 1);
}

TEST_F(FileCommands, OpenAsksAboutUnsavedChangesFirst) {
  WriteFile("k.tvr", "Koper\r\n1\r\n");
  m_document.modified = true;
  m_dialogs.answers = {Answer::Cancel};
  EXPECT_FALSE(OpenChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskNew});
  EXPECT_EQ(m_dialogs.openDialogs, 0);
  EXPECT_EQ(m_document.chart.caption, QStringLiteral("Staro"));

  m_dialogs = ScriptedDialogs();
  m_dialogs.answers = {Answer::No};
  m_dialogs.openPaths = {Path("k.tvr")};
  EXPECT_TRUE(OpenChart(m_document, m_dialogs));
  EXPECT_EQ(m_document.chart.caption, QStringLiteral("Koper"));
}

TEST_F(FileCommands, OpenOfAFileThatCannotBeReadChangesNothing) {
  m_document.fileName = Path("prej.tvr");
  const ChartState before = m_document.chart;
  for (const QString& path : {Path("ni.tvr"), m_dir.path()}) {
    m_dialogs.openPaths = {path};
    EXPECT_FALSE(OpenChart(m_document, m_dialogs));
    EXPECT_EQ(m_dialogs.errors.size(), 1) << path;
    EXPECT_EQ(m_document.chart, before);
    EXPECT_EQ(m_document.fileName, Path("prej.tvr"));
    EXPECT_EQ(m_document.redraws, 0);
    m_dialogs = ScriptedDialogs();
  }
}

TEST_F(FileCommands, OpenCancelledChangesNothing) {
  const ChartState before = m_document.chart;
  EXPECT_FALSE(OpenChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.openDialogs, 1);
  EXPECT_EQ(m_document.chart, before);
}

TEST_F(FileCommands, AFloatErrorInTheRedrawAfterOpenLeavesTheFlag) {
  WriteFile("v.tvr", "Kraj\r\n1\r\n1e400\r\n");
  m_document.modified = true;
  m_dialogs.answers = {Answer::No};
  m_dialogs.openPaths = {Path("v.tvr")};
  EXPECT_THROW(OpenChart(m_document, m_dialogs), ChartFloatError);
  EXPECT_EQ(m_document.chart.temperatures[0], QStringLiteral("1e400"));
  EXPECT_TRUE(m_document.modified);
}

// ---- Save and Save as ----------------------------------------------------------------

TEST_F(FileCommands, SaveWithAFileWritesWithoutADialog) {
  m_document.fileName = Path("a.tvr");
  m_document.modified = true;
  m_document.caption = QStringLiteral("unchanged");
  EXPECT_TRUE(SaveChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  EXPECT_EQ(Saved("a.tvr"), m_document.chart);
  EXPECT_FALSE(m_document.modified);
  EXPECT_EQ(m_document.caption, QStringLiteral("unchanged"));
}

TEST_F(FileCommands, SaveWithoutAFileIsSaveAs) {
  m_document.modified = true;
  m_dialogs.savePaths = {Path("Ljubljana.tvr")};
  EXPECT_TRUE(SaveChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.saveDialogs, 1);
  EXPECT_EQ(m_document.fileName, Path("Ljubljana.tvr"));
  EXPECT_EQ(m_document.caption, QStringLiteral("Tavorin - Ljubljana "));
  EXPECT_FALSE(m_document.modified);
  EXPECT_EQ(Saved("Ljubljana.tvr"), m_document.chart);
}

TEST_F(FileCommands, SaveCancelledDoesNothing) {
  m_document.modified = true;
  EXPECT_FALSE(SaveChart(m_document, m_dialogs));
  EXPECT_TRUE(m_document.modified);
  EXPECT_EQ(m_document.fileName, QString());
}

TEST_F(FileCommands, SaveAsReplacesAnExistingFileWithoutAQuestion) {
  WriteFile("a.tvr", "old");
  m_dialogs.savePaths = {Path("a.tvr")};
  EXPECT_TRUE(SaveChartAs(m_document, m_dialogs));
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  EXPECT_EQ(Saved("a.tvr"), m_document.chart);
}

TEST_F(FileCommands, AFailedSaveShowsItsErrorAndKeepsTheFlag) {
  m_document.modified = true;
  m_dialogs.savePaths = {Path("ni/mape/a.tvr")};
  EXPECT_FALSE(SaveChartAs(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_TRUE(m_document.modified);
  EXPECT_EQ(m_document.fileName, Path("ni/mape/a.tvr"));  // the chosen path is kept
  EXPECT_EQ(m_document.caption, QStringLiteral("Tavorin"));
}

// ---- pictures and dropped files ------------------------------------------------------

TEST_F(FileCommands, SavePictureWritesAPrintablePictureOfTheChart) {
  m_dialogs.picturePaths = {Path("tisk.png"), Path("v.svg"), Path("v.pdf")};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SavePicture(m_document, m_dialogs)) << m_dialogs.errors.join(u'\n');
  QImage expected;
  DrawChart(m_document.chart, QSize(ChartImageWidth, DefaultChartImageHeight), expected, DefaultPrintScale);
  EXPECT_EQ(QImage(Path("tisk.png")).convertToFormat(QImage::Format_RGB32), expected);
  EXPECT_TRUE(QFile::exists(Path("v.svg")));
  EXPECT_TRUE(QFile::exists(Path("v.pdf")));
  EXPECT_FALSE(m_document.modified);  // a picture is no save of the chart
}

TEST_F(FileCommands, SavePictureRefusesAnUnknownKindAndTellsOfFailures) {
  m_dialogs.picturePaths = {Path("slika.jpg")};
  EXPECT_FALSE(SavePicture(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_FALSE(QFile::exists(Path("slika.jpg")));

  m_document.chart.temperatures[0] = QStringLiteral("1e400");
  m_dialogs.picturePaths = {Path("slika.png")};
  EXPECT_FALSE(SavePicture(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 2);
  EXPECT_FALSE(QFile::exists(Path("slika.png")));

  EXPECT_FALSE(SavePicture(m_document, m_dialogs));  // cancelled
  EXPECT_EQ(m_dialogs.errors.size(), 2);
}

TEST_F(FileCommands, ADroppedChartOpensAfterTheQuestion) {
  WriteFile("k.tvr", "Koper\r\n3\r\n");
  m_document.modified = true;
  m_dialogs.answers = {Answer::Cancel, Answer::No};
  EXPECT_FALSE(OpenDroppedChart(m_document, m_dialogs, Path("k.tvr")));
  EXPECT_EQ(m_document.chart.caption, QStringLiteral("Staro"));
  EXPECT_TRUE(OpenDroppedChart(m_document, m_dialogs, Path("k.tvr")));
  EXPECT_EQ(m_document.chart.caption, QStringLiteral("Koper"));
  EXPECT_EQ(m_dialogs.questions, (QStringList{kAskNew, kAskNew}));
  EXPECT_EQ(m_document.fileName, Path("k.tvr"));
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
  friend void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }
};

class Closing : public FileCommands, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, AsksWhatItMustAndStaysOpenWhenItShould) {
  const CloseCase& c = GetParam();
  m_document.modified = c.modified;
  if (c.hasFile) m_document.fileName = Path("a.tvr");
  m_dialogs.answers = c.answers;
  for (const auto& path : c.savePaths)
    m_dialogs.savePaths.push_back(path ? std::optional(Path(path->toLatin1())) : path);
  EXPECT_EQ(MayCloseChart(m_document, m_dialogs), c.mayClose);
  EXPECT_EQ(m_dialogs.questions.size(), c.questions);
  if (c.questions > 0) {
    EXPECT_EQ(m_dialogs.questions.front(), c.hasFile ? kAskChanges : kAskNewChart);
  }
  EXPECT_EQ(QFile::exists(Path("a.tvr")), c.saved);
}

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
  m_document.modified = true;
  m_document.fileName = Path("ni/mape/a.tvr");
  m_dialogs.answers = {Answer::Yes};
  EXPECT_FALSE(MayCloseChart(m_document, m_dialogs));
  EXPECT_EQ(m_dialogs.errors.size(), 1);
}

// ---- start-up ------------------------------------------------------------------------

TEST_F(FileCommands, StartUpWithAFile) {
  WriteFile("k.tvr", "Koper\r\n3\r\n");
  ChartDocument& document = m_document;
  m_document.chart = ChartState{};
  OpenChartAtStart(document, m_dialogs, Path("k.tvr"));
  EXPECT_EQ(m_document.chart.caption, QStringLiteral("Koper"));
  EXPECT_EQ(m_document.chart.ScaleMode, 3);
  EXPECT_EQ(m_document.fileName, Path("k.tvr"));
  EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

TEST_F(FileCommands, StartUpWithAMissingFileNamesANewChart) {
  m_document.chart = ChartState{};
  OpenChartAtStart(m_document, m_dialogs, Path("novi.tvr"));
  EXPECT_EQ(m_document.chart, ChartState{});
  EXPECT_EQ(m_document.fileName, Path("novi.tvr"));
  EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

TEST_F(FileCommands, StartUpWithAnUnreadablePathShowsTheError) {
  m_document.chart = ChartState{};
  OpenChartAtStart(m_document, m_dialogs, m_dir.path());
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_EQ(m_document.fileName, QString());
  EXPECT_EQ(m_document.chart, ChartState{});
}

// ---- the window caption --------------------------------------------------------------

TEST(WindowCaption, NamesTheFileWithoutItsExtension) {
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
