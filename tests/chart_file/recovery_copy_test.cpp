// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/recovery_copy.h"

#include "chart_file/chart_file.h"
#include "document/chart_document.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "unsaved_step.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavorin {
namespace {

// Milliseconds included, so the round trip shows the copy keeps the written time exactly.
const QDateTime kWritten(QDate(2026, 12, 17), QTime(9, 5, 7, 250));

// The user's edit of January's temperature, and a save's end.
void Edit(ChartDocument& document, const QString& text) {
  // The cell (1, TemperatureRow) is the one the tests below read back as chart.temperatures[0].
  document.History().SetCell(1, TemperatureRow, text);
}
void Saved(ChartDocument& document) { document.MarkSaved(); }

// Runs the event loop for `ms` milliseconds.
void Wait(int ms) {
  // Polling in 10 ms slices lets the copy's timers fire while the test waits; a plain sleep would
  // run no events.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A window that starts: its chart, its recovery copy, its dialogs and what it was told.
struct NewWindow {
  // Declared before copy, which takes it in its constructor, so it is built first and destroyed
  // last.
  ChartDocument document;
  RecoveryCopy copy;
  ScriptedDialogs dialogs;
  QStringList notes;

  // Failure notes are collected instead of shown, so tests can count them.
  explicit NewWindow(const QString& folder) : copy(document, folder) {
    copy.SetFailureShown([this](const QString& note) { notes << note; });
  }
  // Runs before the members are destroyed, so copy ends on a saved chart and, as MarkSaved removes
  // the copy, leaves no file for later checks.
  ~NewWindow() { document.MarkSaved(); }
  // The default open callback takes nothing, for tests that only count questions and notes.
  void Offer(const std::function<void(const RecoveredChart&)>& open = [](const RecoveredChart&) {}) {
    copy.OfferLeftCopies(dialogs, open);
  }
};

struct CopyCase {
  const char* name;
  const char16_t* fileName;
  const char16_t* caption;
};

class RecoveryBytes : public ::testing::TestWithParam<CopyCase> {};

// The same bytes must read back both as a copy and as a plain chart file whose chart equals the
// copy's.
TEST_P(RecoveryBytes, ReadBackAsWrittenAndTheChartPartIsAChartFile) {
  RecoveredChart copy{ChartWith({u"-1,5", u"", u"x"}, {u"88"}, 3), QString::fromUtf16(GetParam().fileName),
                      kWritten};
  copy.chart.caption = QString::fromUtf16(GetParam().caption);
  const Expected<QByteArray> bytes = RecoveryCopyBytes(copy);
  ASSERT_TRUE(bytes) << bytes.Reason().toStdString();
  const std::optional<RecoveredChart> read = ReadRecoveryCopy(*bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->chart, copy.chart);
  EXPECT_EQ(read->fileName, copy.fileName);
  EXPECT_EQ(read->written, copy.written);
  ChartState asChartFile;
  // The whole byte array, copy lines included, read by the chart file reader.
  ASSERT_TRUE(ReadChartBytes(*bytes, asChartFile));
  EXPECT_EQ(asChartFile, copy.chart);
}

// The cases cover an empty name, non-ASCII text, a line break in the name, a caption equal to the
// copy's mark word, and a caption starting with Ctrl Z (0x1a).
INSTANTIATE_TEST_SUITE_P(
    Charts, RecoveryBytes,
    ::testing::Values(CopyCase{"unnamed", u"", u"Ljubljana"},
                      CopyCase{"named", u"/šola/razred 7/Celje.tvr", u"Celje, 1991–2020"},
                      // A name may hold a line break and letters no chart text may.
                      CopyCase{"odd name", u"/tmp/a\r\nb 中.tvr", u""},
                      CopyCase{"caption as the mark", u"/tmp/k.tvr", u"Obnovitvena kopija tavorina"},
                      CopyCase{"caption after Ctrl Z", u"/tmp/z.tvr",
                               u"\x1a"
                               u"Kraj"}),
    [](const auto& info) {
      // GoogleTest names allow only letters, digits and underscores, so "odd name" becomes
      // "odd_name".
      QString name = QString::fromLatin1(info.param.name);
      return name.replace(u' ', u'_').toStdString();
    });

TEST(RecoveryBytes, WhatIsNoWholeCopyIsRefused) {
  RecoveredChart copy{ChartWith({u"1"}, {u"2"}, 1), QStringLiteral("/tmp/k.tvr"), kWritten};
  const QByteArray whole = *RecoveryCopyBytes(copy);
  const QByteArray chartFile = *ChartFileBytes(copy.chart);
  // Each must be refused: empty, cut by 1 or 30 bytes at the end, cut by 2 at the start, a bare
  // chart file without the copy lines, the mark word changed, and month 13 in the date.
  for (const QByteArray& bytes : {QByteArray(), whole.chopped(1), whole.chopped(30), whole.sliced(2),
                                  chartFile, QByteArray(whole).replace("Obnovitvena", "Obnovljena"),
                                  QByteArray(whole).replace("2026-12", "2026-13")}) {
    // Printing the bytes shows which input a failure is about.
    EXPECT_FALSE(ReadRecoveryCopy(bytes)) << bytes.toStdString();
  }
}

TEST(RecoveryQuestion, NamesTheFileOrTheUnnamedChartAndTheDateInSlovenianForm) {
  const QDateTime local(QDate(2026, 3, 4), QTime(15, 40));
  EXPECT_EQ(
      RecoveryQuestion({{}, QStringLiteral("/šola/Celje.tvr"), local}),
      QStringLiteral("Najden je neshranjen tavorin »Celje.tvr« z dne 4. 3. 2026 ob 15.40. Ga obnovim?"));
  // The same instant given in UTC must still read 15.40, so the question shows local time; an
  // empty name shows as »Tavorin«.
  EXPECT_EQ(RecoveryQuestion({{}, {}, local.toUTC()}),
            QStringLiteral("Najden je neshranjen tavorin »Tavorin« z dne 4. 3. 2026 ob 15.40. Ga obnovim?"));
}

class RecoveryCopyTest : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  // Two levels below the temporary folder, neither made beforehand, so the copy has to make the
  // whole path.
  QString Folder() const { return m_dir.filePath(QStringLiteral("podatki/tavorin")); }

  // Only *.tvr entries count, so lock files beside the copies are left out.
  QStringList Copies() const { return QDir(Folder()).entryList({QStringLiteral("*.tvr")}, QDir::Files); }
  // Empty when the file cannot be opened; otherwise whatever ReadRecoveryCopy accepts.
  static std::optional<RecoveredChart> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ReadRecoveryCopy(file.readAll());
  }
  // A window that went with `cell` unsaved in January: its copy stays, its lock goes.
  void LeaveCopy(const QString& cell, const QString& fileName) {
    // Declared before copy, so copy is destroyed first while the chart is still unsaved.
    ChartDocument document;
    document.SetFileName(fileName);
    RecoveryCopy copy(document, Folder());
    // Nothing waits for a timer, yet one copy is found afterwards, so destroying the copy with
    // unsaved changes writes it.
    Edit(document, cell);
  }
};

TEST_F(RecoveryCopyTest, WrittenTwoSecondsAfterTheFirstChangeInTheUsersOwnFolderAndGoneOnceSaved) {
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  Edit(document, QStringLiteral("1"));
  // First change at 0 s and another at 1.2 s; no file at 1.5 s but one at 2.5 s, so the 2 s count
  // starts at the first change, not the last (which would give 3.2 s).
  Wait(1200);
  Edit(document, QStringLiteral("12"));
  Wait(300);
  EXPECT_FALSE(QFileInfo::exists(copy.Path()));
  Wait(1000);
  ASSERT_TRUE(QFileInfo::exists(copy.Path())) << "a later change put the copy off";
  // Private by its folder: the copy is written as every file is.
  EXPECT_EQ(QFileInfo(Folder()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  const std::optional<RecoveredChart> read = Read(copy.Path());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->chart, document.Chart());
  // The written time is the local current time, with up to 5 s of slack for the waits.
  EXPECT_LE(std::abs(read->written.secsTo(QDateTime::currentDateTime())), 5);

  document.MarkSaved();  // as a save ends
  // MarkSaved removes the copy at once, with no turn of the event loop.
  EXPECT_FALSE(QFileInfo::exists(copy.Path()));
  EXPECT_EQ(Copies(), QStringList());
}

TEST_F(RecoveryCopyTest, KeptWhenItsWindowGoesUnsavedAndGoneWhenClosedAsAsked) {
  LeaveCopy(QStringLiteral("7"), QStringLiteral("/tmp/Celje.tvr"));
  ASSERT_EQ(Copies().size(), 1);
  const std::optional<RecoveredChart> left = Read(QDir(Folder()).filePath(Copies().front()));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->chart.temperatures[0], QStringLiteral("7"));
  EXPECT_EQ(left->fileName, QStringLiteral("/tmp/Celje.tvr"));

  // Ends the window both ways, by discarding and by saving; either must leave no file once the
  // copy is destroyed.
  for (const bool discarded : {true, false}) {
    ChartDocument document;
    auto copy = std::make_unique<RecoveryCopy>(document, Folder());
    Edit(document, QStringLiteral("5"));
    copy->WriteNow();
    ASSERT_TRUE(QFileInfo::exists(copy->Path()));
    const QString path = copy->Path();
    if (discarded) {
      copy->Discard();
    } else {
      document.MarkSaved();
    }
    // Destroys the copy while the document still lives, then checks the path kept from before.
    copy.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
  }
  // Only the copy from LeaveCopy remains; neither loop window left one.
  EXPECT_EQ(Copies().size(), 1);
}

struct OfferCase {
  const char* name;
  Answer answer;
};

class OfferTest : public RecoveryCopyTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferTest, ALeftCopyIsOfferedOnceDaOpensItNeDeletesIt) {
  LeaveCopy(QStringLiteral("-3,5"), QStringLiteral("/tmp/Kredarica.tvr"));
  const QString left = QDir(Folder()).filePath(Copies().front());
  // The expected question is built from the left copy before the offer can delete it.
  const QString question = RecoveryQuestion(*Read(left));

  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  ScriptedDialogs dialogs;
  dialogs.answers = {GetParam().answer};
  std::optional<RecoveredChart> opened;
  // Stands for the window taking the chart: ReplaceUnsaved makes it this window's unsaved work.
  copy.OfferLeftCopies(dialogs, [&](const RecoveredChart& chart) {
    opened = chart;
    document.ReplaceUnsaved(chart.chart, chart.fileName);
  });
  EXPECT_EQ(dialogs.questions, QStringList{question});
  if (GetParam().answer == Answer::Cancel) {
    // Escape or the close box: nothing opened, nothing lost, asked again at the next start.
    EXPECT_FALSE(opened);
    EXPECT_EQ(Copies(), QStringList{QFileInfo(left).fileName()});
    // A new copy over the same folder stands for the next start; it must ask the same question
    // again.
    RecoveryCopy nextStart(document, Folder());
    dialogs.answers = {Answer::No};
    nextStart.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
    EXPECT_EQ(dialogs.questions, (QStringList{question, question}));
    return;
  }
  // Both Da and Ne remove the left file.
  EXPECT_FALSE(QFileInfo::exists(left));
  if (GetParam().answer == Answer::Yes) {
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->chart.temperatures[0], QStringLiteral("-3,5"));
    EXPECT_EQ(opened->fileName, QStringLiteral("/tmp/Kredarica.tvr"));
    // At once this window's own copy: a crash now loses nothing.
    EXPECT_EQ(Copies(), QStringList{QFileInfo(copy.Path()).fileName()});
  } else {
    EXPECT_FALSE(opened);
    EXPECT_EQ(Copies(), QStringList());
  }
  // A second offer in the same window asks nothing, so the question count stays at one.
  copy.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
  EXPECT_EQ(dialogs.questions.size(), 1);
  // Marks the chart saved so this window's own copy is removed too.
  document.MarkSaved();
}

INSTANTIATE_TEST_SUITE_P(Answers, OfferTest,
                         ::testing::Values(OfferCase{"Da", Answer::Yes}, OfferCase{"Ne", Answer::No},
                                           OfferCase{"Escape", Answer::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryCopyTest, TheCopyOfARunningWindowIsNotOfferedAndADamagedOneGoesWithANote) {
  ChartDocument running;
  RecoveryCopy runningCopy(running, Folder());
  Edit(running, QStringLiteral("9"));
  runningCopy.WriteNow();
  // Named to match *.tvr, so the offer considers it.
  QFile damaged(QDir(Folder()).filePath(QStringLiteral("obnova-pokvarjena.tvr")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // Bytes that are not a whole copy.
  damaged.write("Kraj\r\n1\r\n");
  damaged.close();

  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  QStringList notes;
  copy.SetFailureShown([&](const QString& note) { notes << note; });
  ScriptedDialogs dialogs;
  copy.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
  EXPECT_EQ(dialogs.questions, QStringList());
  EXPECT_TRUE(QFileInfo::exists(runningCopy.Path()));
  // exists() on the QFile checks the path again now, after the offer.
  EXPECT_FALSE(damaged.exists());
  EXPECT_EQ(notes.size(), 1);
  running.MarkSaved();
}

TEST_F(RecoveryCopyTest, AFolderThatCannotBeMadeIsToldOnce) {
  // A file named podatki stops the podatki/tavorin folder from being made.
  QFile blocker(m_dir.filePath(QStringLiteral("podatki")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
  blocker.close();
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  QStringList shown;
  copy.SetFailureShown([&](const QString& message) { shown << message; });
  Edit(document, QStringLiteral("1"));
  copy.WriteNow();
  // Two failed writes, one note.
  copy.WriteNow();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.front().startsWith(QStringLiteral("Obnovitvene kopije »")))
      << shown.front().toStdString();
  document.MarkSaved();
}

// A row's name as GoogleTest takes it.
template <typename Info>
std::string TestName(const Info& info) {
  // Every byte that is not a letter or digit becomes '_', so "link to /dev/zero" gives
  // "link_to__dev_zero"; bytes of non-ASCII letters become '_' too.
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Writes the bytes, then sets the mode; only the mode step's result is returned.
bool PlantBytes(const QString& path, const QByteArray& bytes, QFile::Permissions mode) {
  WriteTestFile(path, bytes);
  return QFile::setPermissions(path, mode);
}
constexpr QFile::Permissions kOwn = QFile::ReadOwner | QFile::WriteOwner;

// A whole copy's bytes for the given name and caption.
QByteArray CopyBytes(const QString& fileName, const QString& caption = QStringLiteral("Celje")) {
  RecoveredChart copy{ChartWith({u"4"}, {u"40"}), fileName, kWritten};
  copy.chart.caption = caption;
  return *RecoveryCopyBytes(copy);
}

// A copy left in the folder by hand, as a crash, another user or another machine could.
class PlantedTest : public RecoveryCopyTest {
 protected:
  // The folder is made beforehand and given to its owner alone, so each case depends on the
  // planted file, not the folder.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  // Matches *.tvr, so the offer looks at it.
  QString Planted() const { return QDir(Folder()).filePath(QStringLiteral("obnova-vstavljena.tvr")); }
  // What a new window asks and tells about the left copies; every question answered `answer`.
  struct Offered {
    QStringList questions;
    QStringList notes;
    std::optional<RecoveredChart> opened;
  };
  // Three equal answers, so any number of questions up to three is answered; notes and questions
  // are copied out before the window is destroyed.
  Offered Offer(Answer answer = Answer::Cancel) {
    Offered offered;
    NewWindow window(Folder());
    window.dialogs.answers = {answer, answer, answer};
    window.Offer([&](const RecoveredChart& chart) { offered.opened = chart; });
    offered.questions = window.dialogs.questions;
    offered.notes = window.notes;
    return offered;
  }
};

struct PlantCase {
  const char* name;
  // Puts something at `path`; false where it cannot be done here (a second user needs root).
  std::function<bool(const QString& path, const QString& scratch)> plant;
  bool offered;
  bool kept;   // still there after the offer
  bool noted;  // the user is told
};

class PlantedCopies : public PlantedTest, public ::testing::WithParamInterface<PlantCase> {};

TEST_P(PlantedCopies, OnlyAWholeCopyOfTheUsersOwnIsOfferedAndNothingHangs) {
  // A plant that returns false skips the case, not fails it.
  if (!GetParam().plant(Planted(), m_dir.path())) GTEST_SKIP() << "only root can give a file to another user";
  QElapsedTimer clock;
  clock.start();
  const Offered offered = Offer();
  // Opening a FIFO with no writer blocks and /dev/zero never ends, so staying under 2 s shows
  // neither was read as a copy.
  EXPECT_LT(clock.elapsed(), 2000) << "the offer waited on the planted file";
  EXPECT_EQ(offered.questions.size(), GetParam().offered ? 1 : 0) << offered.questions.join(u'\n');
  QFileInfo planted(Planted());
  // exists() follows a link while isSymLink() counts the link itself, so a kept link counts as
  // kept whatever its target.
  EXPECT_EQ(planted.exists() || planted.isSymLink(), GetParam().kept);
  EXPECT_EQ(offered.notes.size(), GetParam().noted ? 1 : 0) << offered.notes.join(u'\n');
}

// Only the whole, owner-only regular file is offered. Links, the FIFO and files open to others or
// owned by another id are kept untouched; the user's own regular files that are empty, too large
// or unreadable as a copy are removed; every case but the whole copy gives one note.
const PlantCase kPlanted[] = {
    {"whole copy",
     [](const QString& p, const QString&) {
       return PlantBytes(p, CopyBytes(QStringLiteral("/tmp/Celje.tvr")), kOwn);
     },
     true, true, false},
    {"open to others",
     [](const QString& p, const QString&) {
       return PlantBytes(p, CopyBytes(QStringLiteral("/tmp/Celje.tvr")),
                         kOwn | QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther);
     },
     false, true, true},
    {"another user's",
     [](const QString& p, const QString&) {
       // Only root may give a file to another id.
       if (geteuid() != 0) return false;
       PlantBytes(p, CopyBytes(QStringLiteral("/tmp/Celje.tvr")), kOwn);
       return chown(p.toLocal8Bit().constData(), 4242, 4242) == 0;
     },
     false, true, true},
    {"link to a copy elsewhere",
     [](const QString& p, const QString& scratch) {
       const QString elsewhere = scratch + QStringLiteral("/drugje.tvr");
       return PlantBytes(elsewhere, CopyBytes(QStringLiteral("/tmp/Celje.tvr")), kOwn) &&
              QFile::link(elsewhere, p);
     },
     false, true, true},
    {"link to a FIFO",
     [](const QString& p, const QString& scratch) {
       const QByteArray fifo = (scratch + QStringLiteral("/cev")).toLocal8Bit();
       return mkfifo(fifo.constData(), 0600) == 0 && QFile::link(QString::fromLocal8Bit(fifo), p);
     },
     false, true, true},
    {"link to /dev/zero",
     [](const QString& p, const QString&) { return QFile::link(QStringLiteral("/dev/zero"), p); }, false,
     true, true},
    {"FIFO", [](const QString& p, const QString&) { return mkfifo(p.toLocal8Bit().constData(), 0600) == 0; },
     false, true, true},
    // A window killed while it wrote its first copy.
    {"empty", [](const QString& p, const QString&) { return PlantBytes(p, {}, kOwn); }, false, false, true},
    {"larger than any copy",
     [](const QString& p, const QString&) {
       return PlantBytes(p, CopyBytes(QStringLiteral("/tmp/Celje.tvr")), kOwn) &&
              QFile::resize(p, MaxRecoveryCopyBytes + 1);
     },
     false, false, true},
    {"damaged", [](const QString& p, const QString&) { return PlantBytes(p, "Kraj\r\n1\r\n", kOwn); }, false,
     false, true},
    {"name with a NUL",
     [](const QString& p, const QString&) {
       // The name is changed after encoding, so the reader gets it as written here, not as
       // RecoveryCopyBytes would write it.
       return PlantBytes(
           p, QByteArray(CopyBytes(QStringLiteral("/tmp/passwdX.tvr"))).replace("passwdX", "passwd%00"),
           kOwn);
     },
     false, false, true},
    {"name not absolute",
     [](const QString& p, const QString&) {
       // A relative name, refused in a left copy; a window stores names as full paths.
       return PlantBytes(p, CopyBytes(QStringLiteral("razred/Koper.tvr")), kOwn);
     },
     false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Files, PlantedCopies, ::testing::ValuesIn(kPlanted),
                         TestName<::testing::TestParamInfo<PlantCase>>);

TEST_F(PlantedTest, AChartNearTheReadersLimitIsStillOffered) {
  // The largest chart a save writes, and so a window holds, with the copy's lines after it.
  const QByteArray copy = CopyBytes(QStringLiteral("/tmp/Velik.tvr"), QString(MaxChartFileBytes - 100, u'x'));
  ASSERT_GT(copy.size(), MaxChartFileBytes);
  WriteTestFile(Planted(), copy);
  const Offered offered = Offer(Answer::Yes);
  ASSERT_EQ(offered.questions.size(), 1);
  ASSERT_TRUE(offered.opened);
  EXPECT_EQ(offered.opened->chart.caption.size(), MaxChartFileBytes - 100);
}

struct FolderCase {
  const char* name;
  std::function<bool(const QString& folder, const QString& scratch)> make;
};

class UntrustedFolder : public RecoveryCopyTest, public ::testing::WithParamInterface<FolderCase> {};

// A copy in such a folder may be another user's: nothing is read from it or written into it,
// and the user is told once.
TEST_P(UntrustedFolder, IsRefusedWithOneNote) {
  // Only the parent is made, so each case makes or links the last level itself.
  ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("podatki"))));
  if (!GetParam().make(Folder(), m_dir.path())) GTEST_SKIP() << "only root can give a folder to another user";
  const QString left = QDir(Folder()).filePath(QStringLiteral("obnova-tuja.tvr"));
  WriteTestFile(left, CopyBytes(QStringLiteral("/tmp/Celje.tvr")));
  QFile::setPermissions(left, kOwn);
  // Taken before the window starts; an equal list afterwards shows nothing was written there or
  // deleted.
  const QStringList before = FolderEntries(Folder());

  NewWindow window(Folder());
  window.dialogs.answers = {Answer::Yes};
  // Yes is ready, yet no question may come: nothing in the folder is read.
  window.Offer();
  Edit(window.document, QStringLiteral("3"));
  window.copy.WriteNow();
  // Two writes, still one note all told.
  window.copy.WriteNow();
  EXPECT_EQ(window.dialogs.questions, QStringList());
  EXPECT_EQ(FolderEntries(Folder()), before);
  ASSERT_EQ(window.notes.size(), 1) << window.notes.join(u'\n');
  EXPECT_TRUE(window.notes.front().contains(QDir::toNativeSeparators(Folder()))) << window.notes.front();
}

const FolderCase kFolders[] = {
    {"open to all",
     [](const QString& f, const QString&) {
       return QDir().mkpath(f) &&
              QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::WriteOther | QFile::ReadOther | QFile::ExeOther);
     }},
    {"link to another folder",
     [](const QString& f, const QString& scratch) {
       // The link's target is the user's own and private, so the link itself is what is refused.
       const QString other = scratch + QStringLiteral("/tuja");
       return QDir().mkpath(other) &&
              QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
              QFile::link(other, f);
     }},
    {"another user's",
     [](const QString& f, const QString&) {
       if (geteuid() != 0) return false;
       return QDir().mkpath(f) &&
              QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
              chown(f.toLocal8Bit().constData(), 4242, 4242) == 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(Folders, UntrustedFolder, ::testing::ValuesIn(kFolders),
                         TestName<::testing::TestParamInfo<FolderCase>>);

// Others may read and enter but not write: the folder is narrowed to the owner, not refused as the
// world-writable one is.
TEST_F(RecoveryCopyTest, AFolderOthersMayOnlyReadBecomesTheUsersAlone) {
  ASSERT_TRUE(QDir().mkpath(Folder()));
  ASSERT_TRUE(QFile::setPermissions(
      Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  Edit(document, QStringLiteral("3"));
  copy.WriteNow();
  EXPECT_TRUE(QFileInfo::exists(copy.Path()));
  EXPECT_EQ(QFileInfo(Folder()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  Saved(document);
}

TEST_F(RecoveryCopyTest, KeptWithinTwoSecondsOfTheFirstChangeWhileTheTypingGoesOn) {
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  QElapsedTimer clock;
  clock.start();
  // A change every 200 ms for 2.6 s: the first copy comes at 2 s, and the next is not due until 10
  // s, so the copy holds an older value than the chart.
  for (int key = 1; clock.elapsed() < 2600; ++key) {
    Edit(document, QString::number(key));
    Wait(200);
  }
  // Written by 2 s and not again since: every 10 s while the changes go on.
  const std::optional<RecoveredChart> read = Read(copy.Path());
  ASSERT_TRUE(read) << "no copy while the user typed";
  EXPECT_NE(read->chart.temperatures[0], document.Chart().temperatures[0]);
  Saved(document);
}

TEST_F(RecoveryCopyTest, TheNameIsKeptAsAFullPath) {
  // A relative name, stored as a full path against the current folder.
  LeaveCopy(QStringLiteral("7"), QStringLiteral("razred/Koper.tvr"));
  ASSERT_EQ(Copies().size(), 1);
  const std::optional<RecoveredChart> left = Read(QDir(Folder()).filePath(Copies().front()));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->fileName, QDir::current().absoluteFilePath(QStringLiteral("razred/Koper.tvr")));
}

TEST_F(RecoveryCopyTest, ACopyWhoseLockWentWhileItsWindowRunsIsNeitherOfferedNorDeleted) {
  ChartDocument running;
  RecoveryCopy runningCopy(running, Folder());
  Edit(running, QStringLiteral("9"));
  runningCopy.WriteNow();
  // Without its lock the copy looks left behind, though its window still runs; the new window must
  // neither ask about it nor delete it.
  ASSERT_TRUE(QFile::remove(runningCopy.Path() + QStringLiteral(".lock")));
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  ScriptedDialogs dialogs;
  dialogs.answers = {Answer::No};
  copy.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
  EXPECT_EQ(dialogs.questions, QStringList());
  EXPECT_TRUE(QFileInfo::exists(runningCopy.Path()));
  Saved(running);
}

TEST_F(PlantedTest, AnotherMachinesCopyIsOfferedWithItsMachineNamed) {
  PlantBytes(Planted(), CopyBytes(QStringLiteral("/home/ana/Celje.tvr")), kOwn);
  // The lock of a window on another machine sharing this home folder: QLockFile's own lines.
  WriteTestFile(Planted() + QStringLiteral(".lock"), "4242\ntavorin\nucilnica-2\n");
  // Ne is answered; the question names the machine from the lock, and the copy is still removed.
  const Offered offered = Offer(Answer::No);
  ASSERT_EQ(offered.questions.size(), 1);
  EXPECT_TRUE(offered.questions.front().contains(QStringLiteral("»ucilnica-2«")))
      << offered.questions.front();
  EXPECT_FALSE(QFileInfo::exists(Planted()));
}

TEST_F(RecoveryCopyTest, DaKeepsTheOldCopyUntilTheNewOneIsInPlace) {
  // A chart larger than the file size limit the window then runs under.
  ChartDocument left;
  left.SetFileName(QStringLiteral("/tmp/Velik.tvr"));
  {
    RecoveryCopy copy(left, Folder());
    // 200,000 characters, far above the file size limit set below.
    left.History().SetCaption(QString(200'000, u'x'));
  }
  ASSERT_EQ(Copies().size(), 1);
  const QString old = QDir(Folder()).filePath(Copies().front());

  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // SIGXFSZ is ignored, so an oversized write fails with an error instead of ending the test
  // process.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  // RLIMIT_FSIZE counts bytes: 150 * 512 = 76,800, below the copy of a 200,000-character caption,
  // so the new window's copy during the offer cannot be written.
  limited.rlim_cur = 150 * 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  NewWindow window(Folder());
  window.dialogs.answers = {Answer::Yes};
  window.Offer(
      [&](const RecoveredChart& chart) { window.document.ReplaceUnsaved(chart.chart, chart.fileName); });
  // The limit and handler are restored before the checks, so the later WriteNow can succeed.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(window.dialogs.questions.size(), 1);
  EXPECT_EQ(window.notes.size(), 1) << "the failed write is told";
  EXPECT_TRUE(QFileInfo::exists(old)) << "the work exists nowhere";
  // Once the window's own copy is written, the old one goes.
  window.copy.WriteNow();
  EXPECT_TRUE(QFileInfo::exists(window.copy.Path()));
  // Only now that the window's own copy exists is the old one removed.
  EXPECT_FALSE(QFileInfo::exists(old));
}

TEST_F(RecoveryCopyTest, SeveralLeftCopiesAreOfferedInOneList) {
  for (const char* cell : {"1", "2", "3"}) {
    LeaveCopy(QString::fromLatin1(cell), QStringLiteral("/tmp/Kraj%1.tvr").arg(QLatin1StringView(cell)));
    Wait(20);  // newest first, by the time each was written
  }
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  ScriptedDialogs dialogs;
  dialogs.answers = {Answer::Yes};
  // The list is newest first (Kraj3, Kraj2, Kraj1), so index 1 picks Kraj2.
  dialogs.chosen = {1};
  std::optional<RecoveredChart> opened;
  copy.OfferLeftCopies(dialogs, [&](const RecoveredChart& chart) {
    opened = chart;
    document.ReplaceUnsaved(chart.chart, chart.fileName);
  });
  EXPECT_EQ(dialogs.questions, QStringList{RecoveryListQuestion(3)});
  ASSERT_EQ(dialogs.lists.size(), 1U);
  ASSERT_EQ(dialogs.lists.front().size(), 3);
  EXPECT_TRUE(dialogs.lists.front().front().startsWith(QStringLiteral("»Kraj3.tvr« z dne ")))
      << dialogs.lists.front().front();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->fileName, QStringLiteral("/tmp/Kraj2.tvr"));
  // The other two wait for the next start; the one brought back is this window's now.
  EXPECT_EQ(Copies().size(), 3);
  dialogs.answers = {Answer::No};
  RecoveryCopy nextStart(document, Folder());
  nextStart.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
  EXPECT_EQ(dialogs.questions.size(), 2);
  // The next start lists only two, leaving out the running window's copy; Ne deletes those two and
  // leaves this window's.
  EXPECT_EQ(dialogs.lists.back().size(), 2);
  EXPECT_EQ(Copies(), QStringList{QFileInfo(copy.Path()).fileName()});
  Saved(document);
}

TEST(RecoveryListQuestion, CountsInSlovenianForms) {
  EXPECT_EQ(RecoveryListQuestion(2),
            QStringLiteral("Najdena sta 2 neshranjena tavorina. Katerega obnovim? (»Ne« jih zavrže vse.)"));
  // The noun's form follows the count: 2 takes the dual, 3 and 4 the plural, 5 and more the
  // genitive plural.
  EXPECT_TRUE(RecoveryListQuestion(4).startsWith(QStringLiteral("Najdeni so 4 neshranjeni tavorini.")));
  EXPECT_TRUE(RecoveryListQuestion(5).startsWith(QStringLiteral("Najdenih je 5 neshranjenih tavorinov.")));
}

TEST_F(RecoveryCopyTest, WhileTheChangesGoOnACopyIsWrittenAtEachInterval) {
  ChartDocument document;
  // With these times the first write is expected by 400 ms and the writes at least 400 ms apart,
  // at most 4 in 1.4 s.
  RecoveryCopy copy(document, Folder(), RecoveryCopyTimes{100, 500});
  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> writes;
  QString last;
  for (int key = 1; clock.elapsed() < 1400; ++key) {
    Edit(document, QString::number(key));
    Wait(40);
    if (const std::optional<RecoveredChart> read = Read(copy.Path());
        read && read->chart.temperatures[0] != last) {
      last = read->chart.temperatures[0];
      writes.push_back(clock.elapsed());
    }
  }
  ASSERT_GE(writes.size(), 2U);
  EXPECT_LE(writes.front(), 400);
  // The gap is checked against 400 ms, below 500, to allow for that polling delay.
  for (std::size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], 400) << i;
  EXPECT_LE(writes.size(), 4U);
  Saved(document);
}

}  // namespace
}  // namespace tavorin
