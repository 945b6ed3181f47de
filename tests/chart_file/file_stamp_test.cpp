// SPDX-License-Identifier: GPL-3.0-or-later
// Stamps taken at load and save tell a file changed by someone else from one left alone.

#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace tavorin {
namespace {

// Sets both the access and the modification time of `path` to `when`; flags 0 makes utimensat
// follow a link, and a failed call fails the test and returns at once.
void SetModified(const QString& path, const timespec& when) {
  const timespec times[2] = {when, when};
  ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Returns the modification time to the nanosecond; a failed stat marks the test failed but still
// returns the zeroed status's time.
timespec ModifiedOf(const QString& path) {
  struct stat status {};
  EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
  return status.st_mtim;
}

// One way the file may change between the load and a later stamp, and whether a fresh stamp must
// then differ from the saved one.
struct ChangeCase {
  const char* name;
  std::function<void(const QString& path)> change;
  bool noticed;
  // Prints only the case's name in GoogleTest's messages, not its function object.
  friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class Stamps : public ::testing::TestWithParam<ChangeCase> {
 protected:
  QTemporaryDir m_dir;
  // Declared after m_dir so the folder exists when this path is built from it; each test gets its
  // own folder, removed with the fixture.
  QString m_path = m_dir.filePath(QStringLiteral("naloga.tvr"));
};

TEST_P(Stamps, TellAChangeOnDisk) {
  ChartState chart = ChartWith({u"-1,1"}, {u"88"});
  chart.caption = QStringLiteral("Ljubljana");
  const Expected<std::optional<FileStamp>> written = SaveChartFile(m_path, chart);
  ASSERT_TRUE(written);
  const std::optional<FileStamp> saved = *written;
  ASSERT_TRUE(saved);
  // The save's stamp, a fresh stamp and the load's stamp must agree before any change, so the
  // comparison at the end measures the change alone.
  EXPECT_EQ(TakeChartFileStamp(m_path), saved) << "the save's stamp is not the file's";
  ChartState loaded;
  const LoadResult result = LoadChartFile(m_path, loaded);
  ASSERT_TRUE(*result);
  EXPECT_EQ(*result, saved) << "the load's stamp is not the file's";

  // Runs after the load, so the case that only reads shows that reading leaves the stamp as it
  // was.
  GetParam().change(m_path);
  const std::optional<FileStamp> now = TakeChartFileStamp(m_path);
  // `noticed` is the expected truth of `now != saved`; for removal and for the FIFO, whatever the
  // stamp is, empty or not, it must differ from the saved one.
  EXPECT_EQ(now != saved, GetParam().noticed);
}

INSTANTIATE_TEST_SUITE_P(Changes, Stamps,
                         ::testing::Values(ChangeCase{"None", [](const QString&) {}, false},
                                           ChangeCase{"OnlyReadAgain",
                                                      [](const QString& path) {
                                                        ChartState chart;
                                                        EXPECT_TRUE(LoadChartFile(path, chart));
                                                      },
                                                      false},
                                           // The same size and, put back, the same time: only the hash tells.
                                           ChangeCase{"OneByteWithTheTimePutBack",
                                                      [](const QString& path) {
                                                        // Taken before the write, which moves the time, so
                                                        // it can be put back once the bytes are in.
                                                        const timespec before = ModifiedOf(path);
                                                        QByteArray bytes = ReadTestFile(path);
                                                        // Only one byte changes, so the size stays as it
                                                        // was.
                                                        bytes[0] = 'X';
                                                        WriteTestFile(path, bytes);
                                                        SetModified(path, before);
                                                      },
                                                      true},
                                           ChangeCase{"LongerWithTheTimePutBack",
                                                      [](const QString& path) {
                                                        const timespec before = ModifiedOf(path);
                                                        // Appended bytes make the file longer, so the size
                                                        // alone tells, even with the time put back.
                                                        WriteTestFile(path, ReadTestFile(path) + "odveč\r\n");
                                                        SetModified(path, before);
                                                      },
                                                      true},
                                           ChangeCase{"OnlyTheTime",
                                                      [](const QString& path) {
                                                        // The bytes stay as they are; only the modification
                                                        // time moves to a fixed value unlike the save's.
                                                        SetModified(path, timespec{1'000'000'000, 5});
                                                      },
                                                      true},
                                           ChangeCase{"Removed",
                                                      [](const QString& path) { QFile::remove(path); }, true},
                                           ChangeCase{"ReplacedByAFifo",
                                                      [](const QString& path) {
                                                        QFile::remove(path);
                                                        // The path exists again, but as a FIFO, not a
                                                        // regular file.
                                                        mkfifo(QFile::encodeName(path).constData(), 0644);
                                                      },
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorin
