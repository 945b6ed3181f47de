// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/recovery_copy.h"

#include "chart_file/chart_file.h"
#include "document/chart_document.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

const QDateTime kWritten(QDate(2026, 12, 17), QTime(9, 5, 7, 250));

// Runs the event loop for `ms` milliseconds.
void Wait(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct CopyCase {
  const char* name;
  const char16_t* fileName;
  const char16_t* caption;
};

class RecoveryBytes : public ::testing::TestWithParam<CopyCase> {};

TEST_P(RecoveryBytes, ReadBackAsWrittenAndTheChartPartIsAChartFile) {
  RecoveredChart copy{ChartWith({u"-1,5", u"", u"x"}, {u"88"}, 3), QString::fromUtf16(GetParam().fileName), kWritten};
  copy.chart.caption = QString::fromUtf16(GetParam().caption);
  const Expected<QByteArray> bytes = RecoveryCopyBytes(copy);
  ASSERT_TRUE(bytes) << bytes.Reason().toStdString();
  const std::optional<RecoveredChart> read = ReadRecoveryCopy(*bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->chart, copy.chart);
  EXPECT_EQ(read->fileName, copy.fileName);
  EXPECT_EQ(read->written, copy.written);
  ChartState asChartFile;
  ASSERT_TRUE(ReadChartBytes(*bytes, asChartFile));
  EXPECT_EQ(asChartFile, copy.chart);
}

INSTANTIATE_TEST_SUITE_P(
    Charts, RecoveryBytes,
    ::testing::Values(CopyCase{"unnamed", u"", u"Ljubljana"},
                      CopyCase{"named", u"/šola/razred 7/Celje.tvr", u"Celje, 1991–2020"},
                      // A name may hold a line break and letters no chart text may.
                      CopyCase{"odd name", u"/tmp/a\r\nb 中.tvr", u""},
                      CopyCase{"caption as the mark", u"/tmp/k.tvr", u"Obnovitvena kopija tavorina"},
                      CopyCase{"caption after Ctrl Z", u"/tmp/z.tvr", u"\x1a" u"Kraj"}),
    [](const auto& info) {
      QString name = QString::fromLatin1(info.param.name);
      return name.replace(u' ', u'_').toStdString();
    });

TEST(RecoveryBytes, WhatIsNoWholeCopyIsRefused) {
  RecoveredChart copy{ChartWith({u"1"}, {u"2"}, 1), QStringLiteral("/tmp/k.tvr"), kWritten};
  const QByteArray whole = *RecoveryCopyBytes(copy);
  const QByteArray chartFile = *ChartFileBytes(copy.chart);
  for (const QByteArray& bytes : {QByteArray(), whole.chopped(1), whole.chopped(30), whole.sliced(2), chartFile,
                                  QByteArray(whole).replace("Obnovitvena", "Obnovljena"),
                                  QByteArray(whole).replace("2026-12", "2026-13")}) {
    EXPECT_FALSE(ReadRecoveryCopy(bytes)) << bytes.toStdString();
  }
}

TEST(RecoveryQuestion, NamesTheFileOrTheUnnamedChartAndTheDateInSlovenianForm) {
  const QDateTime local(QDate(2026, 3, 4), QTime(15, 40));
  EXPECT_EQ(RecoveryQuestion({{}, QStringLiteral("/šola/Celje.tvr"), local}),
            QStringLiteral("Najden je neshranjen tavorin »Celje.tvr« z dne 4. 3. 2026 ob 15.40. Ga obnovim?"));
  EXPECT_EQ(RecoveryQuestion({{}, {}, local.toUTC()}),
            QStringLiteral("Najden je neshranjen tavorin »Tavorin« z dne 4. 3. 2026 ob 15.40. Ga obnovim?"));
}

class RecoveryCopyTest : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  QString Folder() const { return m_dir.filePath(QStringLiteral("podatki/tavorin")); }

  QStringList Copies() const {
    return QDir(Folder()).entryList({QStringLiteral("*.tvr")}, QDir::Files);
  }
  static std::optional<RecoveredChart> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ReadRecoveryCopy(file.readAll());
  }
  // A window that went with `cell` unsaved in January: its copy stays, its lock goes.
  void LeaveCopy(const QString& cell, const QString& fileName) {
    ChartDocument document;
    document.SetFileName(fileName);
    RecoveryCopy copy(document, Folder());
    document.SetCell(1, TemperatureRow, cell);
  }
};

TEST_F(RecoveryCopyTest, WrittenTwoSecondsAfterTheLastChangeForTheUserAloneAndGoneOnceSaved) {
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  document.SetCell(1, TemperatureRow, QStringLiteral("1"));
  Wait(1200);
  document.SetCell(1, TemperatureRow, QStringLiteral("12"));
  Wait(1200);
  EXPECT_FALSE(QFileInfo::exists(copy.Path())) << "the wait starts again with each change";
  Wait(1500);
  ASSERT_TRUE(QFileInfo::exists(copy.Path()));
  EXPECT_EQ(QFileInfo(copy.Path()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
  EXPECT_EQ(QFileInfo(Folder()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  const std::optional<RecoveredChart> read = Read(copy.Path());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->chart, document.Chart());
  EXPECT_LE(std::abs(read->written.secsTo(QDateTime::currentDateTime())), 5);

  document.SetModified(false);  // as a save ends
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

  for (const bool discarded : {true, false}) {
    ChartDocument document;
    auto copy = std::make_unique<RecoveryCopy>(document, Folder());
    document.SetCell(1, TemperatureRow, QStringLiteral("5"));
    copy->WriteNow();
    ASSERT_TRUE(QFileInfo::exists(copy->Path()));
    const QString path = copy->Path();
    if (discarded) {
      copy->Discard();
    } else {
      document.SetModified(false);
    }
    copy.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
  }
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
  const QString question = RecoveryQuestion(*Read(left));

  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  ScriptedDialogs dialogs;
  dialogs.answers = {GetParam().answer};
  std::optional<RecoveredChart> opened;
  copy.OfferLeftCopies(dialogs, [&](const RecoveredChart& chart) {
    opened = chart;
    document.Replace(chart.chart, chart.fileName);
    document.SetModified(true);
  });
  EXPECT_EQ(dialogs.questions, QStringList{question});
  if (GetParam().answer == Answer::Cancel) {
    // Escape or the close box: nothing opened, nothing lost, asked again at the next start.
    EXPECT_FALSE(opened);
    EXPECT_EQ(Copies(), QStringList{QFileInfo(left).fileName()});
    RecoveryCopy nextStart(document, Folder());
    dialogs.answers = {Answer::No};
    nextStart.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
    EXPECT_EQ(dialogs.questions, (QStringList{question, question}));
    return;
  }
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
  copy.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
  EXPECT_EQ(dialogs.questions.size(), 1);
  document.SetModified(false);
}

INSTANTIATE_TEST_SUITE_P(Answers, OfferTest,
                         ::testing::Values(OfferCase{"Da", Answer::Yes}, OfferCase{"Ne", Answer::No},
                                           OfferCase{"Escape", Answer::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryCopyTest, TheCopyOfARunningWindowAndADamagedOneAreNotOffered) {
  ChartDocument running;
  RecoveryCopy runningCopy(running, Folder());
  running.SetCell(1, TemperatureRow, QStringLiteral("9"));
  runningCopy.WriteNow();
  QFile damaged(QDir(Folder()).filePath(QStringLiteral("obnova-pokvarjena.tvr")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("Kraj\r\n1\r\n");
  damaged.close();

  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  ScriptedDialogs dialogs;
  copy.OfferLeftCopies(dialogs, [](const RecoveredChart&) {});
  EXPECT_EQ(dialogs.questions, QStringList());
  EXPECT_TRUE(QFileInfo::exists(runningCopy.Path()));
  EXPECT_TRUE(damaged.exists());
  running.SetModified(false);
}

TEST_F(RecoveryCopyTest, AFolderThatCannotBeMadeIsToldOnce) {
  QFile blocker(m_dir.filePath(QStringLiteral("podatki")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
  blocker.close();
  ChartDocument document;
  RecoveryCopy copy(document, Folder());
  QStringList shown;
  copy.SetFailureShown([&](const QString& message) { shown << message; });
  document.SetCell(1, TemperatureRow, QStringLiteral("1"));
  copy.WriteNow();
  copy.WriteNow();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.front().startsWith(QStringLiteral("Obnovitvene kopije »"))) << shown.front().toStdString();
  document.SetModified(false);
}

}  // namespace
}  // namespace tavorin
