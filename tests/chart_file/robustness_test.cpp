// SPDX-License-Identifier: GPL-3.0-or-later
// Faults while saving, and files made to hurt.

#include "base/cp1250.h"
#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart/mapping.h"
#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <random>

namespace tavorin {
namespace {

// A chart too large for the small disks below.
ChartState BigChart() {
  ChartState state;
  state.caption = QString(200'000, u'K');
  return state;
}

class SaveFaults : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  QString m_path = m_dir.filePath(QStringLiteral("Ljubljana.tvr"));
  QByteArray m_old = "Ljubljana\r\n1\r\n-0,3\r\n";

  void SetUp() override { WriteTestFile(m_path, m_old); }

  void ExpectOldFileWhole(const QString& dir) const {
    EXPECT_EQ(ReadTestFile(m_path), m_old);
    EXPECT_EQ(FolderEntries(dir), QStringList{QStringLiteral("Ljubljana.tvr")})
        << "a temporary file was left";
  }
};

// The wait status of a child that saves a big chart to `path` while the system refuses to
// let files grow past 4 KiB, as a full disk would: it exits with 0 when the save failed
// with a message holding `expected`, 1 when it claimed success, 2 for another message.
int SaveUnderFileSizeLimit(const QString& path, const QString& expected) {
  return InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    QString error;
    const bool saved = (error = SaveChartFile(path, BigChart()).Reason()).isEmpty();
    _exit(saved ? 1 : error.contains(expected) ? 0 : 2);
  });
}

TEST_F(SaveFaults, AWriteThatFailsBelowTheSaveFailsItAndKeepsTheOldFile) {
  const int status = SaveUnderFileSizeLimit(m_path, QStringLiteral("Ljubljana.tvr"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: no message naming the file";
  ExpectOldFileWhole(m_dir.path());
}

// ---- failing in place ------------------------------------------------------------------

// A file with a second name is written in place: these faults hit that path.
class InPlaceFaults : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  QString m_path = m_dir.filePath(QStringLiteral("naloga.tvr"));
  QString m_link = m_dir.filePath(QStringLiteral("kopija.tvr"));
  QByteArray m_old = QByteArray("Stara\r\n1\r\n");

  void SetUp() override {
    WriteTestFile(m_path, m_old);
    ASSERT_EQ(link(QFile::encodeName(m_path).constData(), QFile::encodeName(m_link).constData()), 0);
  }
};

TEST_F(InPlaceFaults, AWriteThatFailsMidwayPutsTheOldContentBack) {
  // Files may not grow past 4 KiB: the new content fails after its first 4 KiB are written
  // over the old.
  const int status = SaveUnderFileSizeLimit(m_path, QStringLiteral("stara vsebina je ostala"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: the save claimed success; 2: the message does not say the old content stayed";
  EXPECT_EQ(ReadTestFile(m_path), m_old);
  EXPECT_EQ(ReadTestFile(m_link), m_old);
  EXPECT_EQ(FolderEntries(m_dir.path()),
            (QStringList{QStringLiteral("kopija.tvr"), QStringLiteral("naloga.tvr")}));
}

TEST_F(SaveFaults, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
  const QString disk = m_dir.filePath(QStringLiteral("disk"));
  ASSERT_TRUE(QDir().mkpath(disk));
  if (mount("tmpfs", disk.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small disk here; the write limit test stands for it";
  }
  const QString path = disk + QStringLiteral("/Ljubljana.tvr");
  WriteTestFile(path, m_old);
  QString error;
  EXPECT_FALSE((error = SaveChartFile(path, BigChart()).Reason()).isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("Ljubljana.tvr"))) << error;
  EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << "the system's reason is lost: " << error;
  EXPECT_EQ(ReadTestFile(path), m_old);
  EXPECT_EQ(FolderEntries(disk), QStringList{QStringLiteral("Ljubljana.tvr")});
  // And a chart that fits still saves on the same disk.
  ChartState small;
  small.caption = QStringLiteral("Koper");
  EXPECT_TRUE((error = SaveChartFile(path, small).Reason()).isEmpty()) << error;
  umount2(disk.toLocal8Bit().constData(), MNT_DETACH);
}

// ---- hostile files -------------------------------------------------------------------

class HostileFiles : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;

  // Loads and draws the file; a value the chart cannot place is a clear error, not more.
  ChartState LoadAndDraw(const QByteArray& bytes, bool* floatError = nullptr) {
    const QString path = m_dir.filePath(QStringLiteral("f.tvr"));
    WriteTestFile(path, bytes);
    ChartState state;
    EXPECT_TRUE(LoadChartFile(path, state));
    QImage picture;
    bool failed = false;
    try {
      DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
    } catch (const ChartFloatError& error) {
      failed = true;
      EXPECT_FALSE(error.message().isEmpty());
    }
    if (floatError) *floatError = failed;
    EXPECT_EQ(picture.size(), QSize(ChartImageWidth, DefaultChartImageHeight));
    // The writer keeps whatever the reader took.
    const auto written = ChartFileBytes(state);
    EXPECT_TRUE(written);
    return state;
  }
};

TEST_F(HostileFiles, ALineNearlyAsLongAsTheLimit) {
  // Short of the limit by more than the other 25 lines take when written again.
  const ChartState state = LoadAndDraw(QByteArray(MaxChartFileBytes - 1024, 'M'));
  EXPECT_EQ(state.caption.size(), MaxChartFileBytes - 1024);
  EXPECT_EQ(state.ScaleMode, 0);
}

// Resident memory in bytes: now, or at its peak since ResetPeakMemory(); nothing where the
// system does not tell.
std::optional<qint64> Memory(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').front().toLongLong() * 1024;
  }
  return std::nullopt;
}

std::optional<qint64> ResetPeakMemory() {
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return std::nullopt;
  return Memory("VmRSS:");
}

struct RefusedCase {
  const char* name;
  std::function<QString(const QString& dir)> make;  // the path to read; empty: cannot here
  const char* reason;
  int milliseconds = 1000;  // at most
  int megabytes = 4;        // more resident memory at most
  friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedFiles : public HostileFiles, public ::testing::WithParamInterface<RefusedCase> {};

// Refused at once, the chart untouched, in little time and memory: nothing waits for a
// writer or reads a device without end.
TEST_P(RefusedFiles, AtOnceWithTheReason) {
  const QString path = GetParam().make(m_dir.path());
  if (path.isEmpty()) GTEST_SKIP() << "cannot make it here";
  ChartState state = ChartWith({u"5"});
  const std::optional<qint64> before = ResetPeakMemory();
  QElapsedTimer timer;
  timer.start();
  const LoadResult result = LoadChartFile(path, state);
  const qint64 milliseconds = timer.elapsed();
  const std::optional<qint64> peak = Memory("VmHWM:");
  EXPECT_FALSE(static_cast<bool>(result));
  EXPECT_TRUE(result.Reason().contains(QString::fromUtf8(GetParam().reason))) << result.Reason();
  EXPECT_EQ(state, ChartWith({u"5"}));
  EXPECT_LT(milliseconds, GetParam().milliseconds);
  std::cout << "[          ] refused in " << milliseconds << " ms";
  if (before && peak) {
    const qint64 more = (*peak - *before) / (1024 * 1024);
    EXPECT_LT(more, GetParam().megabytes);
    std::cout << ", " << more << " MiB more resident at the peak";
  }
  std::cout << '\n';
}

QString MadeFile(const QString& dir, const QByteArray& bytes) {
  const QString path = dir + QStringLiteral("/f.tvr");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedFiles,
    ::testing::Values(
        RefusedCase{"FifoWithoutAWriter",
                    [](const QString& dir) {
                      const QString path = dir + QStringLiteral("/cev.tvr");
                      return mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? path : QString();
                    },
                    "cev"},
        RefusedCase{"Folder", [](const QString& dir) { return dir; }, "mapa"},
        RefusedCase{"DevZero", [](const QString&) { return QStringLiteral("/dev/zero"); }, "naprava"},
        RefusedCase{"DevUrandom", [](const QString&) { return QStringLiteral("/dev/urandom"); }, "naprava"},
        RefusedCase{"SymlinkToDevZero",
                    [](const QString& dir) {
                      const QString path = dir + QStringLiteral("/nicle.tvr");
                      return QFile::link(QStringLiteral("/dev/zero"), path) ? path : QString();
                    },
                    "naprava"},
        RefusedCase{"OneLinePastTheLimit",
                    [](const QString& dir) { return MadeFile(dir, QByteArray(MaxChartFileBytes + 1, 'M')); },
                    "64 MiB", 5000, 100},
        RefusedCase{"TheLastCellPastTheLimit",
                    [](const QString& dir) {
                      QByteArray bytes = "Kraj\r\n1\r\n";
                      for (int cell = 0; cell < 23; ++cell) bytes += "5\r\n";
                      return MadeFile(dir, bytes + QByteArray(MaxChartFileBytes, '7') + "\r\n");
                    },
                    "64 MiB", 5000, 100},
        RefusedCase{"ASparseGigabyte",
                    [](const QString& dir) {
                      const QString path = MadeFile(dir, {});
                      return !path.isEmpty() && QFile::resize(path, qint64{1} << 30) ? path : QString();
                    },
                    "64 MiB", 5000, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFiles, ChartLinesWithinTheLimitReadWhateverFollows) {
  // 26 lines, then a gigabyte of nothing: the reading stops after the chart's lines.
  QByteArray bytes = "Kraj\r\n2\r\n";
  for (int cell = 0; cell < 24; ++cell) bytes += QByteArray::number(cell) + "\r\n";
  const QString path = MadeFile(m_dir.path(), bytes);
  ASSERT_TRUE(QFile::resize(path, qint64{1} << 30));
  ChartState state;
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(LoadChartFile(path, state));
  EXPECT_LT(timer.elapsed(), 1000);
  EXPECT_EQ(state.ScaleMode, 2);
  EXPECT_EQ(state.precipitation[11], QStringLiteral("23"));
}

TEST(SaveChartFile, RefusesAChartPastTheLimit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("velik.tvr"));
  ChartState chart;
  chart.caption = QString(MaxChartFileBytes, u'K');
  QString error;
  EXPECT_FALSE((error = SaveChartFile(path, chart).Reason()).isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("64 MiB"))) << error.left(200);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(HostileFiles, AMillionShortLines) {
  QByteArray bytes;
  for (int i = 0; i < 1'000'000; ++i) bytes += "7\r\n";
  const ChartState state = LoadAndDraw(bytes);
  EXPECT_EQ(state.caption, QStringLiteral("7"));
  EXPECT_EQ(state.ScaleMode, 7);
  EXPECT_EQ(state.precipitation[11], QStringLiteral("7"));
}

TEST_F(HostileFiles, RandomBytes) {
  std::mt19937 random(2026);
  for (int round = 0; round < 20; ++round) {
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random());
    LoadAndDraw(bytes);
  }
}

TEST_F(HostileFiles, NothingButCtrlZ) {
  const ChartState state = LoadAndDraw(QByteArray(1'000'000, '\x1a'));
  EXPECT_EQ(state.caption, QString());
  EXPECT_EQ(state.ScaleMode, 0);
  EXPECT_EQ(state.temperatures, (std::array<QString, 12>{}));
}

TEST_F(HostileFiles, NulBytesInTexts) {
  const ChartState state = LoadAndDraw(QByteArray("A\0B\r\n1\r\n\0\r\n5\0\r\n", 15));
  EXPECT_EQ(state.caption, QString::fromUtf16(u"A\0B", 3));
  EXPECT_EQ(state.temperatures[0], QString(QChar(u'\0')));
  EXPECT_EQ(state.temperatures[1], QString::fromUtf16(u"5\0", 2));
}

struct NumberCase {
  const char* text;
  int row;
  enum { Draws, DrawsAtZero, FloatError } outcome;
  friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.text << " in row " << c.row; }
};

class HostileNumbers : public HostileFiles, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(HostileNumbers, DrawOrSayWhy) {
  const NumberCase& c = GetParam();
  QByteArray bytes = "Kraj\r\n1\r\n";
  for (int row = 1; row <= 2; ++row) {
    for (int month = 1; month <= 12; ++month)
      bytes += (row == c.row && month == 3 ? QByteArray(c.text) : "") + "\r\n";
  }
  bool floatError = false;
  const ChartState state = LoadAndDraw(bytes, &floatError);
  EXPECT_EQ(floatError, c.outcome == NumberCase::FloatError);
  // Not a number at all: drawn at zero and marked; a number, even one beyond range: no mark
  // of that kind.
  EXPECT_EQ(ConvertCellText(Cell(state, 3, c.row)).kind == CellTextKind::Invalid,
            c.outcome == NumberCase::DrawsAtZero);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HostileNumbers,
    ::testing::Values(
        NumberCase{"1e308", 1, NumberCase::FloatError}, NumberCase{"1e308", 2, NumberCase::FloatError},
        NumberCase{"1e309", 1, NumberCase::FloatError}, NumberCase{"-1e400", 2, NumberCase::FloatError},
        NumberCase{"9e18", 1, NumberCase::FloatError},  // 5 px a degree: beyond 64 bits
        NumberCase{"9e18", 2, NumberCase::Draws},       // 1 px a millimetre: still inside
        NumberCase{"-9e18", 2, NumberCase::Draws}, NumberCase{"1e-400", 1, NumberCase::Draws},
        NumberCase{"NaN", 1, NumberCase::DrawsAtZero}, NumberCase{"nan", 2, NumberCase::DrawsAtZero},
        NumberCase{"-nan", 1, NumberCase::DrawsAtZero}, NumberCase{"inf", 1, NumberCase::DrawsAtZero},
        NumberCase{"-Infinity", 2, NumberCase::DrawsAtZero},
        NumberCase{"1.#QNAN", 1, NumberCase::DrawsAtZero}, NumberCase{"0x1p3", 2, NumberCase::DrawsAtZero}));

// ---- a round-trip property -----------------------------------------------------------

// A random text of code page 1250 without CR, LF or Ctrl+Z: half of them made of what
// numbers are made of, half of any bytes.
QString RandomText(std::mt19937& random) {
  static constexpr char kNumberish[] = "0123456789,.-+eE ";
  const bool numberish = random() % 2 == 0;
  QByteArray bytes(static_cast<qsizetype>(random() % 24), Qt::Uninitialized);
  for (char& b : bytes) {
    do {
      b = numberish ? kNumberish[random() % (sizeof kNumberish - 1)] : static_cast<char>(random());
    } while (b == '\r' || b == '\n' || b == '\x1a');
  }
  return DecodeCp1250(bytes);
}

TEST(RoundTrip, RandomChartsSurviveSaveAndLoad) {
  std::mt19937 random(1250);
  for (int round = 0; round < 500; ++round) {
    ChartState chart;
    chart.ScaleMode = static_cast<int>(random() % 9) - 2;
    ApplyScaleMode(chart.ScaleMode, chart.params);
    chart.caption = RandomText(random);
    for (int month = 1; month <= 12; ++month) {
      Cell(chart, month, TemperatureRow) = RandomText(random);
      Cell(chart, month, PrecipitationRow) = RandomText(random);
    }
    const auto bytes = ChartFileBytes(chart);
    ASSERT_TRUE(bytes);
    ChartState loaded;
    ASSERT_TRUE(ReadChartBytes(*bytes, loaded)) << "round " << round;
    ASSERT_EQ(loaded, chart) << "round " << round;
    ASSERT_EQ(ChartFileBytes(loaded), bytes) << "round " << round;
  }
}

}  // namespace
}  // namespace tavorin
