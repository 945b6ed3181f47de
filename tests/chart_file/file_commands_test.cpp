// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/file_commands.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "chart_file/save_questions.h"
#include "document/chart_document.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "unsaved_step.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace tavorin {
namespace {

// What a window sees of the document: the file name its caption would show and its redraws.
struct Watcher {
  // Holds the last name sent by fileNameChanged and is otherwise left alone, so a test can set a
  // marker here and see whether a signal arrived.
  QString fileName;
  // Counts chartChanged emissions; tests compare it against a value taken just before the action,
  // so that only the action's redraws count.
  int redraws = 0;

  void Watch(ChartDocument& document) {
    QObject::connect(&document, &ChartDocument::fileNameChanged, &document,
                     [this](const QString& name) { fileName = name; });
    QObject::connect(&document, &ChartDocument::chartChanged, &document, [this] { ++redraws; });
  }
};

// The question texts are converted once from their UTF-16 constants so they can be compared with
// the QStringList that the scripted dialogs record.
const QString kAskNew = QString::fromUtf16(AskSaveBeforeNew);
const QString kAskChanges = QString::fromUtf16(AskSaveChanges);
const QString kAskNewChart = QString::fromUtf16(AskSaveNewChart);

class FileCommandsTest : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  ChartDocument m_document;
  ScriptedDialogs m_dialogs;
  // m_files is declared after m_document and m_dialogs, so both exist when it is built with
  // references to them.
  FileCommands m_files{m_document, m_dialogs};
  Watcher m_view;

  // Builds a path in the temporary folder; tests that swap m_dir for a fresh folder get paths in
  // the new one.
  QString Path(const char* name) const { return m_dir.filePath(QLatin1StringView(name)); }

  void SetUp() override {
    // ChartWith gives temperatures {"1", "2"}, precipitation {"10", "20"} and preset 2;
    // ExpectEmptied later relies on that 2 to show that New keeps the preset.
    ChartState chart = ChartWith({u"1", u"2"}, {u"10", u"20"}, 2);
    chart.caption = QStringLiteral("Staro");
    // Replace runs before Watch, so loading the starting chart counts neither as a redraw nor as a
    // name change, and every test starts with redraws at 0.
    m_document.Replace(chart, {});
    m_view.Watch(m_document);
  }

  // A failing ASSERT inside this void helper ends only the helper, and the test carries on.
  void WriteFile(const char* name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is opened without QIODevice::Text, so the bytes, including "\r\n", reach the disk
    // exactly as given.
    file.write(bytes);
  }

  // Reads back through LoadChartFile, so written files are checked as the loader sees them; a
  // failed load is reported with the file name and a default ChartState is returned.
  ChartState Saved(const char* name) const {
    ChartState state;
    EXPECT_TRUE(LoadChartFile(Path(name), state)) << name;
    return state;
  }

  // New must leave an empty caption and empty cells, no name in either the document or the
  // window's copy, and no unsaved flag, while the scale mode stays 2 from SetUp.
  void ExpectEmptied() const {
    EXPECT_EQ(m_document.Chart().caption, QString());
    EXPECT_EQ(m_document.Chart().temperatures, (std::array<QString, 12>{}));
    EXPECT_EQ(m_document.Chart().precipitation, (std::array<QString, 12>{}));
    EXPECT_EQ(m_document.Chart().ScaleMode, 2);  // New keeps the preset
    EXPECT_EQ(m_document.FileName(), QString());
    EXPECT_EQ(m_view.fileName, QString());
    EXPECT_FALSE(m_document.Modified());
  }
};

// ---- the document --------------------------------------------------------------------

TEST_F(FileCommandsTest, EachEditOfTheUserIsKeptAsUnsavedAndRedrawn) {
  // Each edit goes through History, so it is recorded as an undoable step; the name labels any
  // failure.
  const std::pair<const char*, std::function<void(ChartDocument&)>> edits[] = {
      {"cell", [](ChartDocument& d) { d.History().SetCell(3, PrecipitationRow, QStringLiteral("40")); }},
      {"caption", [](ChartDocument& d) { d.History().SetCaption(QStringLiteral("Novo")); }},
      {"preset", [](ChartDocument& d) { d.History().SetScaleMode(3); }},
  };
  // MarkSaved clears the flag before each edit, so Modified reflects only this edit and not the
  // previous one.
  for (const auto& [name, edit] : edits) {
    m_document.MarkSaved();
    const ChartState before = m_document.Chart();
    const int redraws = m_view.redraws;
    edit(m_document);
    EXPECT_TRUE(m_document.Modified()) << name;
    EXPECT_NE(m_document.Chart(), before) << name;
    // Exactly one redraw per edit.
    EXPECT_EQ(m_view.redraws, redraws + 1) << name;
  }
  // SetCell counts columns from 1: column 3 lands in precipitation[2].
  EXPECT_EQ(m_document.Chart().precipitation[2], QStringLiteral("40"));
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Novo"));
  // Setting scale mode 3 also replaces params with the preset's parameters, so PresetParams(3)
  // must hold a value here.
  EXPECT_EQ(m_document.Chart().params, *PresetParams(3));
}

TEST_F(FileCommandsTest, AnEditThatCannotBeDrawnIsStillKept) {
  m_document.MarkSaved();
  // 1e400 lies beyond the range of a double, yet the document keeps the text as typed.
  m_document.History().SetCell(1, TemperatureRow, QStringLiteral("1e400"));  // drawing is the window's
  EXPECT_EQ(m_document.Chart().temperatures[0], QStringLiteral("1e400"));
  EXPECT_TRUE(m_document.Modified());
}

// Setting a cell or the caption to its current value records nothing: there is no flag and no
// redraw.
TEST_F(FileCommandsTest, AnEditThatChangesNothingIsNoChange) {
  m_document.MarkSaved();
  m_document.History().SetCell(1, TemperatureRow, m_document.Chart().temperatures[0]);
  m_document.History().SetCaption(m_document.Chart().caption);
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(m_view.redraws, 0);
}

// ---- New -----------------------------------------------------------------------------

TEST_F(FileCommandsTest, NewWithoutChangesAsksNothing) {
  // Even with a file name, a chart without changes is emptied by New without a question, and the
  // name is cleared too.
  m_document.SetFileName(Path("a.tvr"));
  EXPECT_EQ(m_files.New(), CommandResult::Done);
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  ExpectEmptied();
  // New itself causes exactly one redraw.
  EXPECT_EQ(m_view.redraws, 1);
}

TEST_F(FileCommandsTest, NewAnsweredNoDropsTheChanges) {
  // Answering No means one question and no save dialog, after which the chart is dropped.
  MarkUnsaved(m_document);
  m_dialogs.answers = {Answer::No};
  EXPECT_EQ(m_files.New(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskNew});
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  ExpectEmptied();
}

// With a name, Yes writes straight to that file with no dialog, and the file holds the chart as it
// was before New emptied it.
TEST_F(FileCommandsTest, NewAnsweredYesSavesToTheChartsFileFirst) {
  MarkUnsaved(m_document);
  m_document.SetFileName(Path("a.tvr"));
  const ChartState before = m_document.Chart();
  m_dialogs.answers = {Answer::Yes};
  EXPECT_EQ(m_files.New(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  EXPECT_EQ(Saved("a.tvr"), before);
  ExpectEmptied();
}

// Without a name, Yes opens the save dialog, and the queued path is where the chart goes.
TEST_F(FileCommandsTest, NewAnsweredYesWithoutAFileAsksWhere) {
  MarkUnsaved(m_document);
  const ChartState before = m_document.Chart();
  m_dialogs.answers = {Answer::Yes};
  m_dialogs.savePaths = {Path("novi.tvr")};
  EXPECT_EQ(m_files.New(), CommandResult::Done);
  EXPECT_EQ(Saved("novi.tvr"), before);
  ExpectEmptied();
}

// Round true answers Cancel to the question; round false answers Yes and then queues no path, so
// the save dialog returns nothing.
TEST_F(FileCommandsTest, NewIsCancelledByAnUnansweredQuestionOrACancelledSaveDialog) {
  for (const bool closeQuestion : {true, false}) {
    MarkUnsaved(m_document);
    const ChartState before = m_document.Chart();
    m_dialogs.answers = {closeQuestion ? Answer::Cancel : Answer::Yes};  // Yes, then no file chosen
    EXPECT_NE(m_files.New(), CommandResult::Done);
    EXPECT_EQ(m_document.Chart(), before);
    EXPECT_TRUE(m_document.Modified());
    EXPECT_EQ(m_dialogs.saveDialogs, closeQuestion ? 0 : 1);
    // In neither round may anything be written into the folder.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    // Resetting the dialogs makes the next round's queues and counters start from zero.
    m_dialogs = ScriptedDialogs();
  }
}

TEST_F(FileCommandsTest, NewStopsAtAFailedSave) {
  MarkUnsaved(m_document);
  // Those folders do not exist in the temporary folder, so the write fails and shows one error.
  m_document.SetFileName(Path("ni/mape/a.tvr"));
  const ChartState before = m_document.Chart();
  m_dialogs.answers = {Answer::Yes};
  // A failed save stops New: the chart and its unsaved flag are kept.
  EXPECT_NE(m_files.New(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_EQ(m_document.Chart(), before);
  EXPECT_TRUE(m_document.Modified());
}

// ---- Open ----------------------------------------------------------------------------

TEST_F(FileCommandsTest, OpenReadsTheFileIntoAnEmptiedChart) {
  // The lines are caption, scale mode, then cell values; here only the first temperature follows,
  // and "5,5" stays text.
  WriteFile("k.tvr", "Koper\r\n1\r\n5,5\r\n");  // a short file: no line for the other cells
  m_dialogs.openPaths = {Path("k.tvr")};
  EXPECT_EQ(m_files.Open(), CommandResult::Done);
  EXPECT_TRUE(m_dialogs.questions.isEmpty());
  // Open empties the chart first, so cells the file lacks end up empty instead of keeping the old
  // values.
  ChartState expected = ChartWith({u"5,5"}, {}, 1);
  expected.caption = QStringLiteral("Koper");
  EXPECT_EQ(m_document.Chart(), expected);
  EXPECT_EQ(m_document.FileName(), Path("k.tvr"));
  EXPECT_EQ(m_view.fileName, Path("k.tvr"));
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(m_view.redraws, 1);
}

// With unsaved changes, Open asks first, and Cancel stops it before its own dialog appears.
TEST_F(FileCommandsTest, OpenAsksAboutUnsavedChangesFirst) {
  WriteFile("k.tvr", "Koper\r\n1\r\n");
  MarkUnsaved(m_document);
  m_dialogs.answers = {Answer::Cancel};
  EXPECT_NE(m_files.Open(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskNew});
  EXPECT_EQ(m_dialogs.openDialogs, 0);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Staro"));

  // In the second round with fresh dialogs, No drops the changes and the file opens.
  m_dialogs = ScriptedDialogs();
  m_dialogs.answers = {Answer::No};
  m_dialogs.openPaths = {Path("k.tvr")};
  EXPECT_EQ(m_files.Open(), CommandResult::Done);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Koper"));
}

TEST_F(FileCommandsTest, OpenOfAFileThatCannotBeReadChangesNothing) {
  m_document.SetFileName(Path("prej.tvr"));
  const ChartState before = m_document.Chart();
  // The two paths are a missing file and the folder itself; neither can be read, so each shows one
  // error and leaves the chart, name and redraws alone.
  for (const QString& path : {Path("ni.tvr"), m_dir.path()}) {
    m_dialogs.openPaths = {path};
    EXPECT_NE(m_files.Open(), CommandResult::Done);
    EXPECT_EQ(m_dialogs.errors.size(), 1) << path;
    EXPECT_EQ(m_document.Chart(), before);
    EXPECT_EQ(m_document.FileName(), Path("prej.tvr"));
    EXPECT_EQ(m_view.redraws, 0);
    m_dialogs = ScriptedDialogs();
  }
}

// With nothing queued in openPaths, the open dialog is shown once and returns nothing.
TEST_F(FileCommandsTest, OpenCancelledChangesNothing) {
  const ChartState before = m_document.Chart();
  EXPECT_NE(m_files.Open(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.openDialogs, 1);
  EXPECT_EQ(m_document.Chart(), before);
}

// A value that cannot be drawn still loads as text, and the chart opens unmodified with one
// redraw.
TEST_F(FileCommandsTest, AChartThatCannotBeDrawnStillOpensAsItStands) {
  WriteFile("v.tvr", "Kraj\r\n1\r\n1e400\r\n");
  MarkUnsaved(m_document);
  m_dialogs.answers = {Answer::No};
  m_dialogs.openPaths = {Path("v.tvr")};
  EXPECT_EQ(m_files.Open(), CommandResult::Done);
  EXPECT_EQ(m_document.Chart().temperatures[0], QStringLiteral("1e400"));
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(m_view.redraws, 1);
}

// ---- Save and Save as ----------------------------------------------------------------

TEST_F(FileCommandsTest, SaveWithAFileWritesWithoutADialog) {
  m_document.SetFileName(Path("a.tvr"));
  MarkUnsaved(m_document);
  // A marker name: saving to the file the chart already has must not emit fileNameChanged.
  m_view.fileName = QStringLiteral("unchanged");
  EXPECT_EQ(m_files.Save(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.saveDialogs, 0);
  EXPECT_EQ(Saved("a.tvr"), m_document.Chart());
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(m_view.fileName, QStringLiteral("unchanged"));
}

// Save without a name behaves as Save as: one dialog, after which the chosen path becomes the name
// and reaches the window.
TEST_F(FileCommandsTest, SaveWithoutAFileIsSaveAs) {
  MarkUnsaved(m_document);
  m_dialogs.savePaths = {Path("Ljubljana.tvr")};
  EXPECT_EQ(m_files.Save(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.saveDialogs, 1);
  EXPECT_EQ(m_document.FileName(), Path("Ljubljana.tvr"));
  EXPECT_EQ(m_view.fileName, Path("Ljubljana.tvr"));
  EXPECT_FALSE(m_document.Modified());
  EXPECT_EQ(Saved("Ljubljana.tvr"), m_document.Chart());
}

// No path is queued, so the dialog cancels, the flag stays and no name is set.
TEST_F(FileCommandsTest, SaveCancelledDoesNothing) {
  MarkUnsaved(m_document);
  EXPECT_NE(m_files.Save(), CommandResult::Done);
  EXPECT_TRUE(m_document.Modified());
  EXPECT_EQ(m_document.FileName(), QString());
}

// ---- replacing a file chosen in a save dialog ----------------------------------------

// A command that saves, and the answers to the question it may ask first.
struct DialogSave {
  // Labels the round in SCOPED_TRACE output.
  const char* name;
  // The command is called through the member pointer as (m_files.*command)(), so every command in
  // the table runs on the same fixture.
  CommandResult (FileCommands::*command)();
  std::deque<Answer> first;  // to the unsaved-changes question, if any
  bool keepsName;            // the chart is still under the file saved (New empties it)
};

// Save, and the saves New, Open and closing start: through the save dialog for a chart
// without a name, straight to the file for one with it. Open's own dialog is left
// unscripted: cancelled after the save.
const DialogSave kSaves[] = {
    {"Save", &FileCommands::Save, {}, true},
    {"NewFirst", &FileCommands::New, {Answer::Yes}, false},
    {"OpenFirst", &FileCommands::Open, {Answer::Yes}, true},
    {"Closing", &FileCommands::MayClose, {Answer::Yes}, true},
};

// Each save dialog takes the next chosen path, and each replace question takes the next entry of
// confirms; any first answer from DialogSave is queued ahead of confirms.
struct ReplaceCase {
  const char* name;
  std::deque<Answer> confirms;     // to the replace question, in turn
  std::deque<const char*> chosen;  // in the save dialog, in turn; nullptr cancels
  int questions;                   // replace questions asked
  const char* savedTo;             // or nullptr: nothing written
  // PrintTo lets gtest print the case's name instead of its raw bytes.
  friend void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }
};

class Replacing : public FileCommandsTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replacing, AnExistingFileIsReplacedOnlyOnYes) {
  const ReplaceCase& c = GetParam();
  // SaveAs goes first, followed by the four commands of kSaves, so each case runs five times.
  std::vector<DialogSave> saves{{"SaveAs", &FileCommands::SaveAs, {}, true}};
  saves.insert(saves.end(), std::begin(kSaves), std::end(kSaves));
  for (const DialogSave& save : saves) {
    SCOPED_TRACE(save.name);
    QTemporaryDir dir;
    // A fresh folder each round keeps files from the previous command away; the old folder, now
    // held by dir, is removed at the end of the round.
    m_dir.swap(dir);
    // "old" is not a chart; it only lets the test show at the end that the file was left
    // untouched.
    WriteFile("a.tvr", "old");
    // Clearing the name makes every command reach the save dialog.
    m_document.SetFileName({});
    MarkUnsaved(m_document);
    const ChartState before = m_document.Chart();
    m_dialogs = ScriptedDialogs();
    m_dialogs.answers = save.first;
    // The unsaved-changes answer goes first, followed by the replace answers, in the order the
    // commands ask them.
    m_dialogs.answers.insert(m_dialogs.answers.end(), c.confirms.begin(), c.confirms.end());
    for (const char* name : c.chosen)
      m_dialogs.savePaths.push_back(name ? std::optional(Path(name)) : std::nullopt);

    const bool done = (m_files.*save.command)() == CommandResult::Done;

    QStringList questions = m_dialogs.questions;
    // Dropping the unsaved-changes question leaves only the replace questions, which should be
    // c.questions copies of the same question about a.tvr.
    if (!save.first.empty()) questions.removeFirst();
    EXPECT_EQ(questions, QStringList(c.questions, ReplaceQuestion(Path("a.tvr"))));
    // There is one save dialog per entry in chosen, including one that cancels.
    EXPECT_EQ(m_dialogs.saveDialogs, int(c.chosen.size()));
    // after "Ne" the dialog comes back at the name refused
    if (c.chosen.size() > 1) EXPECT_EQ(m_dialogs.saveSuggestions.value(1), Path("a.tvr"));
    // Whatever is written is the chart as it was; only for commands that keep the name must the
    // name follow the file, since New empties both.
    if (c.savedTo) {
      EXPECT_EQ(Saved(c.savedTo), before);
      if (save.keepsName) {
        EXPECT_EQ(m_document.FileName(), Path(c.savedTo));
      }
    } else {
      // With nothing written, the command is not done and the chart keeps its edits and flag.
      EXPECT_FALSE(done);
      EXPECT_TRUE(m_document.Modified());
      EXPECT_EQ(m_document.Chart(), before);
    }
    // For NoThenAnotherName, a.tvr is refused and b.tvr written, so a.tvr must still read "old".
    if (!c.savedTo || std::string(c.savedTo) != "a.tvr") {
      EXPECT_EQ(ReadTestFile(Path("a.tvr")), QByteArray("old"));
    }
  }
}

// For NoThenYes, the dialog picks a.tvr and No brings the dialog back, which picks a.tvr again;
// Yes then writes it, giving 2 questions and 2 dialogs. UnansweredIsNo shows that Cancel on the
// replace question acts as No.
INSTANTIATE_TEST_SUITE_P(
    Answers, Replacing,
    ::testing::Values(ReplaceCase{"ANewFileAsksNothing", {}, {"b.tvr"}, 0, "b.tvr"},
                      ReplaceCase{"Yes", {Answer::Yes}, {"a.tvr"}, 1, "a.tvr"},
                      // "Ne" goes back to the dialog, where another name may be chosen
                      ReplaceCase{"NoThenAnotherName", {Answer::No}, {"a.tvr", "b.tvr"}, 1, "b.tvr"},
                      ReplaceCase{"NoThenCancelled", {Answer::No}, {"a.tvr", nullptr}, 1, nullptr},
                      ReplaceCase{"UnansweredIsNo", {Answer::Cancel}, {"a.tvr", nullptr}, 1, nullptr},
                      ReplaceCase{"NoThenYes", {Answer::No, Answer::Yes}, {"a.tvr", "a.tvr"}, 2, "a.tvr"}),
    [](const auto& info) { return std::string(info.param.name); });

// The user confirms replacing a read-only file, so the write fails; once it is writable, Save goes
// to that name again without another question, and the count stays 1.
TEST_F(FileCommandsTest, AFailedSaveAsOverAFileDoesNotAskAgainAtTheNextSave) {
  // A read-only file: the save is refused and leaves it as it was.
  WriteFile("a.tvr", "old");
  m_dialogs.answers = {Answer::Yes};
  m_dialogs.savePaths = {Path("a.tvr")};
  // The ASSERT stops the test if permissions cannot be changed, since the failure below depends on
  // them.
  ASSERT_TRUE(QFile::setPermissions(Path("a.tvr"), QFile::ReadOwner));
  EXPECT_NE(m_files.SaveAs(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  ASSERT_TRUE(QFile::setPermissions(Path("a.tvr"), QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_EQ(m_files.Save(), CommandResult::Done);  // the user said "Da" to this very file
  EXPECT_EQ(m_dialogs.questions.size(), 1);
  EXPECT_EQ(Saved("a.tvr"), m_document.Chart());
}

// ---- a file changed on disk meanwhile ------------------------------------------------

struct OnDiskCase {
  // meanwhile runs between the user's edit and the save; asked says whether the save must ask
  // before writing.
  const char* name;
  std::function<void(const QString& path)> meanwhile;
  bool asked;
  bool onStartUp = false;  // the chart named at start-up by a path with no file yet
};

// A row pairs a change on disk with the answer given to the save's question.
struct OnDiskRow {
  OnDiskCase change;
  Answer answer;
  friend void PrintTo(const OnDiskRow& r, std::ostream* out) { *out << r.change.name; }
};

class ChangedOnDisk : public FileCommandsTest, public ::testing::WithParamInterface<OnDiskRow> {};

TEST_P(ChangedOnDisk, AsksBeforeOverwritingAnotherWrite) {
  const OnDiskCase& c = GetParam().change;
  const Answer answer = GetParam().answer;
  // Only the four commands of kSaves run here, each in its own fresh folder, and every one of them
  // already has a name.
  for (const DialogSave& save : kSaves) {
    SCOPED_TRACE(save.name);
    QTemporaryDir dir;
    m_dir.swap(dir);
    const QString path = Path("a.tvr");
    m_dialogs = ScriptedDialogs();
    // Clearing the flag means Open below asks no unsaved-changes question before reading.
    m_document.MarkSaved();  // as the last round's "Ne" left it
    if (c.onStartUp) {
      // Start-up with a path that has no file names the chart without reading anything.
      m_files.OpenAtStart(path);
    } else {
      // Otherwise a chart with temperature "5" is written and opened, so the document knows the
      // file as it was read.
      ASSERT_TRUE(SaveChartFile(path, ChartWith({u"5"}, {})));
      m_dialogs.openPaths = {path};
      ASSERT_EQ(m_files.Open(), CommandResult::Done);
    }
    ASSERT_EQ(m_document.FileName(), path);
    // Appending '7' turns the first temperature "5" into "57", or "" into "7" on start-up, so the
    // chart differs from the disk.
    m_document.History().SetCell(1, TemperatureRow,
                                 m_document.Chart().temperatures[0] + u'7');  // a change of the user
    const ChartState mine = m_document.Chart();
    c.meanwhile(path);
    // These bytes are kept to show that a refused save leaves the other write in place.
    const QByteArray theirs = QFile::exists(path) ? ReadTestFile(path) : QByteArray();
    m_dialogs = ScriptedDialogs();
    m_dialogs.answers = save.first;
    // The on-disk answer is queued only for cases that ask, after any unsaved-changes answer.
    if (c.asked) m_dialogs.answers.push_back(answer);

    const bool done = (m_files.*save.command)() == CommandResult::Done;

    QStringList questions = m_dialogs.questions;
    if (!save.first.empty()) questions.removeFirst();
    // A start-up name whose file appeared meanwhile gets a different question from a file that
    // changed after it was read.
    const QString question = c.onStartUp ? ReplaceUnchosenQuestion(path) : ChangedOnDiskQuestion(path);
    EXPECT_EQ(questions, c.asked ? QStringList{question} : QStringList());
    EXPECT_EQ(m_dialogs.saveDialogs, 0);
    // The file is written when nothing was asked or the answer was Yes; No and Cancel both leave
    // it.
    const bool written = !c.asked || answer == Answer::Yes;
    if (written) {
      EXPECT_EQ(Saved("a.tvr"), mine);
      if (save.keepsName) {  // its own write is no change
        const qsizetype asked = m_dialogs.questions.size();
        // A further edit and Save must not ask again, because the file on disk is the one this
        // command just wrote.
        m_document.History().SetCell(2, TemperatureRow, QStringLiteral("8"));
        EXPECT_EQ(m_files.Save(), CommandResult::Done);
        EXPECT_EQ(m_dialogs.questions.size(), asked);
      }
    } else {
      EXPECT_FALSE(done);
      EXPECT_EQ(ReadTestFile(path), theirs);
      EXPECT_TRUE(m_document.Modified());
      EXPECT_EQ(m_document.Chart(), mine);
      EXPECT_EQ(m_document.FileName(), path);
    }
  }
}

const OnDiskCase kOnDisk[] = {
    {"Unchanged", [](const QString&) {}, false},
    {"WrittenByAnother", [](const QString& path) { ASSERT_TRUE(SaveChartFile(path, ChartWith({u"9"}, {}))); },
     true},
    {"OnlyItsTimeChanged",
     [](const QString& path) {
       // UTIME_NOW in tv_nsec sets the access time to now and ignores tv_sec; the second entry
       // sets the modification time to 1'000'000'000 seconds after the epoch, so the content is
       // unchanged but the save must still ask.
       const timespec times[2] = {{0, UTIME_NOW}, {1'000'000'000, 0}};
       // utimensat returns 0 on success; flags 0 follows symbolic links.
       ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
     },
     true},
    // Nothing there to lose: written again without a question.
    {"Removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, false},
    {"NewChartNoFileAppearing", [](const QString&) {}, false, true},
    {"NewChartWhileAFileAppeared",
     [](const QString& path) { ASSERT_TRUE(SaveChartFile(path, ChartWith({u"9"}, {}))); }, true, true},
};

// Every case gets Yes; No and Cancel are added only where the save asks, because elsewhere no
// answer is ever taken.
std::vector<OnDiskRow> OnDiskRows() {
  std::vector<OnDiskRow> rows;
  for (const OnDiskCase& c : kOnDisk) {
    rows.push_back({c, Answer::Yes});
    if (c.asked) {
      rows.push_back({c, Answer::No});
      rows.push_back({c, Answer::Cancel});
    }
  }
  return rows;
}

std::string OnDiskRowName(const ::testing::TestParamInfo<OnDiskRow>& info) {
  // The table names the Answer values 0, 1 and 2; for example, Removed with Yes becomes
  // "RemovedYes".
  static const char* const answers[] = {"Yes", "No", "Unanswered"};
  return std::string(info.param.change.name) + answers[int(info.param.answer)];
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedOnDisk, ::testing::ValuesIn(OnDiskRows()), OnDiskRowName);

// The path from the dialog becomes the name even though the write failed, so the next Save retries
// it without a dialog.
TEST_F(FileCommandsTest, AFailedSaveShowsItsErrorAndKeepsTheFlag) {
  MarkUnsaved(m_document);
  m_dialogs.savePaths = {Path("ni/mape/a.tvr")};
  EXPECT_NE(m_files.SaveAs(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_TRUE(m_document.Modified());
  // The chosen path is kept, for the next Save, and the caption names it.
  EXPECT_EQ(m_document.FileName(), Path("ni/mape/a.tvr"));
  EXPECT_EQ(m_view.fileName, Path("ni/mape/a.tvr"));
}

// ---- pictures and dropped files ------------------------------------------------------

TEST_F(FileCommandsTest, ADroppedChartOpensAfterTheQuestion) {
  WriteFile("k.tvr", "Koper\r\n3\r\n");
  MarkUnsaved(m_document);
  // The first drop is answered Cancel and the second No; each drop asks the same question.
  m_dialogs.answers = {Answer::Cancel, Answer::No};
  EXPECT_NE(m_files.OpenDropped(Path("k.tvr")), CommandResult::Done);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Staro"));
  EXPECT_EQ(m_files.OpenDropped(Path("k.tvr")), CommandResult::Done);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Koper"));
  EXPECT_EQ(m_dialogs.questions, (QStringList{kAskNew, kAskNew}));
  EXPECT_EQ(m_document.FileName(), Path("k.tvr"));
}

// OpenCopy reads the file but leaves the document unnamed, so the next Save asks where to write
// and the source stays byte for byte.
TEST_F(FileCommandsTest, ACopyOpensUnnamedAndItsSaveAsksWhere) {
  const QByteArray bytes = "Koper\r\n3\r\n5,5\r\n";
  WriteFile("primer.tvr", bytes);
  EXPECT_EQ(m_files.OpenCopy(Path("primer.tvr")), CommandResult::Done);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Koper"));
  EXPECT_EQ(m_document.Chart().temperatures[0], QStringLiteral("5,5"));
  EXPECT_EQ(m_document.FileName(), QString());
  EXPECT_EQ(m_view.fileName, QString());
  EXPECT_FALSE(m_document.Modified());

  // Column 2 lands in temperatures[1], which is checked below.
  m_document.History().SetCell(2, TemperatureRow, QStringLiteral("7"));
  m_dialogs.savePaths = {Path("moj.tvr")};
  EXPECT_EQ(m_files.Save(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.saveDialogs, 1);
  EXPECT_EQ(m_document.FileName(), Path("moj.tvr"));
  EXPECT_EQ(Saved("moj.tvr").temperatures[1], QStringLiteral("7"));
  QFile source(Path("primer.tvr"));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  EXPECT_EQ(source.readAll(), bytes);
}

TEST_F(FileCommandsTest, ACopyWaitsForTheQuestionAndAFileThatCannotBeRead) {
  WriteFile("primer.tvr", "Koper\r\n3\r\n");
  MarkUnsaved(m_document);
  m_dialogs.answers = {Answer::Cancel};
  // Cancelling the question gives Cancelled, not Failed, and shows no error.
  EXPECT_EQ(m_files.OpenCopy(Path("primer.tvr")), CommandResult::Cancelled);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Staro"));
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskNew});

  // Clearing the flag lets the next call reach the file without a question; the missing file then
  // gives Failed and one error.
  m_document.MarkSaved();
  EXPECT_EQ(m_files.OpenCopy(Path("ni.tvr")), CommandResult::Failed);
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Staro"));
}

// Which files the commands name as used: read or written under the chart's name, and only
// once that worked.
struct UsedCase {
  const char* name;
  // run receives the temporary folder, the commands and the dialogs, and drives one scenario.
  std::function<void(const QDir&, FileCommands&, ScriptedDialogs&)> run;
  std::vector<std::string> used;  // file names in the temporary folder
  // A failed command shows its message, so open_fails and save_fails expect 1.
  int errors;                     // messages shown: a command that fails says so
  friend void PrintTo(const UsedCase& c, std::ostream* out) { *out << c.name; }
};

class FileUsed : public FileCommandsTest, public ::testing::WithParamInterface<UsedCase> {};

TEST_P(FileUsed, IsToldOfWhatWasReadOrWritten) {
  // Two readable charts exist before run, so open, copy and drop have something to read.
  WriteFile("a.tvr", "A\r\n1\r\n");
  WriteFile("b.tvr", "B\r\n1\r\n");
  std::vector<std::string> used;
  // Records only the file name of each reported path, so expectations can be written without the
  // temporary folder.
  m_files.SetFileUsed(
      [&used](const QString& path) { used.push_back(QFileInfo(path).fileName().toStdString()); });
  GetParam().run(QDir(m_dir.path()), m_files, m_dialogs);
  EXPECT_EQ(used, GetParam().used);
  EXPECT_EQ(m_dialogs.errors.size(), GetParam().errors) << m_dialogs.errors.join(u'\n');
}

// copy reads a.tvr but reports nothing, since a copy is not under the chart's name; save_again
// reports c.tvr twice, once for SaveAs and once for Save; start_new names a missing file and
// reports nothing, since nothing was read or written.
const UsedCase kUsed[] = {
    {"open",
     [](auto& t, auto& f, auto& d) {
       d.openPaths = {t.filePath(QStringLiteral("a.tvr"))};
       // Return values are ignored; only reports and errors are checked.
       f.Open();
     },
     {"a.tvr"},
     0},
    {"open_fails",
     [](auto& t, auto& f, auto& d) {
       d.openPaths = {t.filePath(QStringLiteral("ni.tvr"))};
       f.Open();
     },
     {},
     1},
    {"copy", [](auto& t, auto& f, auto&) { f.OpenCopy(t.filePath(QStringLiteral("a.tvr"))); }, {}, 0},
    {"dropped",
     [](auto& t, auto& f, auto&) { f.OpenDropped(t.filePath(QStringLiteral("b.tvr"))); },
     {"b.tvr"},
     0},
    {"save_as",
     [](auto& t, auto& f, auto& d) {
       d.savePaths = {t.filePath(QStringLiteral("c.tvr"))};
       f.Save();
     },
     {"c.tvr"},
     0},
    {"save_again",
     [](auto& t, auto& f, auto& d) {
       d.savePaths = {t.filePath(QStringLiteral("c.tvr"))};
       f.SaveAs();
       // The second Save writes to the same name without a dialog and reports again.
       f.Save();
     },
     {"c.tvr", "c.tvr"},
     0},
    {"save_fails",
     [](auto& t, auto& f, auto& d) {
       // The ni folder does not exist, so the write fails and reports nothing.
       d.savePaths = {t.filePath(QStringLiteral("ni/c.tvr"))};
       f.SaveAs();
     },
     {},
     1},
    {"start",
     [](auto& t, auto& f, auto&) { f.OpenAtStart(t.filePath(QStringLiteral("a.tvr"))); },
     {"a.tvr"},
     0},
    {"start_new",
     [](auto& t, auto& f, auto&) { f.OpenAtStart(t.filePath(QStringLiteral("nov.tvr"))); },
     {},
     0},
};
INSTANTIATE_TEST_SUITE_P(Commands, FileUsed, ::testing::ValuesIn(kUsed),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- closing -------------------------------------------------------------------------

struct CloseCase {
  const char* name;
  bool modified;
  bool hasFile;
  std::deque<Answer> answers;
  std::deque<std::optional<QString>> savePaths;
  // Whether MayClose should return Done.
  bool mayClose;
  int questions;
  // Whether a.tvr should exist afterwards; the folder starts empty, so only a save during closing
  // can create it.
  bool saved;
  friend void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }
};

class Closing : public FileCommandsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, AsksWhatItMustAndStaysOpenWhenItShould) {
  const CloseCase& c = GetParam();
  // The flag is set before the name, as in the other tests.
  if (c.modified) MarkUnsaved(m_document);
  if (c.hasFile) m_document.SetFileName(Path("a.tvr"));
  m_dialogs.answers = c.answers;
  for (const auto& path : c.savePaths)
    m_dialogs.savePaths.push_back(path ? std::optional(Path(path->toLatin1())) : path);
  EXPECT_EQ(m_files.MayClose() == CommandResult::Done, c.mayClose);
  EXPECT_EQ(m_dialogs.questions.size(), c.questions);
  if (c.questions > 0) {
    // The first question depends on whether the chart has a file: kAskChanges if it has one,
    // kAskNewChart if not.
    EXPECT_EQ(m_dialogs.questions.front(), c.hasFile ? kAskChanges : kAskNewChart);
  }
  EXPECT_EQ(QFile::exists(Path("a.tvr")), c.saved);
}

// In NewChartYesThenNoFileChosen, Yes opens a dialog that returns nothing, so the window stays
// open and nothing is written.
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

// A save to missing folders fails while closing, so MayClose is not Done and shows one error.
TEST_F(FileCommandsTest, AFailedSaveOnClosingKeepsTheWindowOpen) {
  MarkUnsaved(m_document);
  m_document.SetFileName(Path("ni/mape/a.tvr"));
  m_dialogs.answers = {Answer::Yes};
  EXPECT_NE(m_files.MayClose(), CommandResult::Done);
  EXPECT_EQ(m_dialogs.errors.size(), 1);
}

// ---- how a command ended -------------------------------------------------------------

struct EndCase {
  const char* name;
  CommandResult (FileCommands::*command)();
  std::deque<Answer> answers;
  std::deque<std::optional<QString>> paths;  // for the open or the save dialog
  CommandResult ended;
};

class CommandEnd : public FileCommandsTest, public ::testing::WithParamInterface<EndCase> {};

// Cancelled is the user's choice and shows nothing; Failed has shown its error.
TEST_P(CommandEnd, TellsCancelledFromFailed) {
  const EndCase& c = GetParam();
  MarkUnsaved(m_document);
  m_dialogs.answers = c.answers;
  // The same path is queued for both dialogs; each case uses only one kind, and the other queue is
  // never read.
  for (const auto& path : c.paths) {
    const std::optional<QString> chosen = path ? std::optional(Path(path->toLatin1())) : std::nullopt;
    m_dialogs.openPaths.push_back(chosen);
    m_dialogs.savePaths.push_back(chosen);
  }
  EXPECT_EQ((m_files.*c.command)(), c.ended);
  // Failed must have shown exactly one error, and Cancelled and Done none.
  EXPECT_EQ(m_dialogs.errors.size(), c.ended == CommandResult::Failed ? 1 : 0)
      << m_dialogs.errors.join(u'\n');
}

// A path into folders that do not exist, so any save to it fails.
const std::optional<QString> kNoFolder = QStringLiteral("ni/mape/a.tvr");
// In OpenOfNoFile, No drops the changes and the missing file then fails with one error; in
// CloseWithoutSaving, No alone lets the window close.
const EndCase kEnds[] = {
    {"NewQuestionCancelled", &FileCommands::New, {Answer::Cancel}, {}, CommandResult::Cancelled},
    {"NewSaveDialogCancelled", &FileCommands::New, {Answer::Yes}, {std::nullopt}, CommandResult::Cancelled},
    {"NewSaveFailed", &FileCommands::New, {Answer::Yes}, {kNoFolder}, CommandResult::Failed},
    {"OpenDialogCancelled", &FileCommands::Open, {Answer::No}, {std::nullopt}, CommandResult::Cancelled},
    {"OpenOfNoFile", &FileCommands::Open, {Answer::No}, {QStringLiteral("ni.tvr")}, CommandResult::Failed},
    {"SaveAsCancelled", &FileCommands::SaveAs, {}, {std::nullopt}, CommandResult::Cancelled},
    {"SaveAsFailed", &FileCommands::SaveAs, {}, {kNoFolder}, CommandResult::Failed},
    {"SaveAsDone", &FileCommands::SaveAs, {}, {QStringLiteral("a.tvr")}, CommandResult::Done},
    {"CloseCancelled", &FileCommands::MayClose, {Answer::Cancel}, {}, CommandResult::Cancelled},
    {"CloseSaveFailed", &FileCommands::MayClose, {Answer::Yes}, {kNoFolder}, CommandResult::Failed},
    {"CloseWithoutSaving", &FileCommands::MayClose, {Answer::No}, {}, CommandResult::Done},
};

INSTANTIATE_TEST_SUITE_P(Ends, CommandEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- start-up ------------------------------------------------------------------------

TEST_F(FileCommandsTest, StartUpWithAFile) {
  WriteFile("k.tvr", "Koper\r\n3\r\n");
  // Starting from an empty chart shows that OpenAtStart reads the file without asking anything.
  m_document.Replace(ChartState{}, {});
  m_files.OpenAtStart(Path("k.tvr"));
  EXPECT_EQ(m_document.Chart().caption, QStringLiteral("Koper"));
  // The second line of the file, "3", gives scale mode 3.
  EXPECT_EQ(m_document.Chart().ScaleMode, 3);
  EXPECT_EQ(m_document.FileName(), Path("k.tvr"));
  EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

TEST_F(FileCommandsTest, StartUpWithAMissingFileNamesANewChart) {
  m_document.Replace(ChartState{}, {});
  // A missing file is not an error at start-up: the chart stays empty and takes the path as its
  // name.
  m_files.OpenAtStart(Path("novi.tvr"));
  EXPECT_EQ(m_document.Chart(), ChartState{});
  EXPECT_EQ(m_document.FileName(), Path("novi.tvr"));
  EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

TEST_F(FileCommandsTest, StartUpWithAnUnreadablePathShowsTheError) {
  m_document.Replace(ChartState{}, {});
  // A folder cannot be read as a chart, so one error appears and no name is set.
  m_files.OpenAtStart(m_dir.path());
  EXPECT_EQ(m_dialogs.errors.size(), 1);
  EXPECT_EQ(m_document.FileName(), QString());
  EXPECT_EQ(m_document.Chart(), ChartState{});
}

}  // namespace
}  // namespace tavorin

namespace tavorin {
namespace {

// A chart brought back from its recovery copy was never saved as it stands.
TEST_F(FileCommandsTest, ARecoveredChartStaysUnsavedWhateverIsUndone) {
  ChartHistory& history = m_document.History();
  // The chart is loaded under a.tvr but is not marked as saved.
  m_files.OpenRecovered(ChartWith({u"5"}), Path("a.tvr"));
  history.SetCell(1, TemperatureRow, QStringLiteral("6"));
  // EndStep closes the edit as one undo step, so Undo reverts exactly that edit and brings back
  // "5".
  history.EndStep();
  history.Undo();
  EXPECT_EQ(m_document.Chart().temperatures[0], QStringLiteral("5"));
  // Undoing back to the recovered state still leaves the chart modified, since that state was
  // never saved.
  EXPECT_TRUE(m_document.Modified());
  // No answer is queued, so the close question goes unanswered and closing is cancelled.
  EXPECT_EQ(m_files.MayClose(), CommandResult::Cancelled);
  EXPECT_EQ(m_dialogs.questions, QStringList{kAskChanges});
}

// The copy may come from another folder than the file now there: the question names it.
TEST_F(FileCommandsTest, TheSaveAfterARecoveryAsksBeforeReplacingAFileNamingItsFolder) {
  // Koper.tvr holds a real chart whose first temperature is "1".
  WriteFile("Koper.tvr", *ChartFileBytes(ChartWith({u"1"})));
  m_files.OpenRecovered(ChartWith({u"5"}), Path("Koper.tvr"));
  // No to the replace question cancels the save, so the file keeps "1"; the question names the
  // folder with native separators.
  m_dialogs.answers = {Answer::No};
  EXPECT_EQ(m_files.Save(), CommandResult::Cancelled);
  EXPECT_EQ(m_dialogs.questions,
            QStringList{QStringLiteral("Datoteka »Koper.tvr« v mapi »%1« že obstaja. Jo zamenjam?")
                            .arg(QDir::toNativeSeparators(m_dir.path()))});
  EXPECT_EQ(Saved("Koper.tvr").temperatures[0], QStringLiteral("1"));
}

}  // namespace
}  // namespace tavorin
