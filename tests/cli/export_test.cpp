// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, run as a user would run it.

#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"
#include "pictures/picture_file.h"
#include "pictures/worksheet.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tavorin {
namespace {

// What a finished child process left behind. exitCode stays -1 unless the process exited normally,
// so a crash or a signal never passes as status 0. Standard error is split into lines with empty
// ones dropped, so the trailing newline of a one-line message still counts as exactly one line.
struct ProgramRun {
  int exitCode = -1;
  QString out;
  QStringList errorLines;
};

// Runs `program` in `folder` without a display, as a user would; `runtimeDir` gives Qt the
// runtime folder it asks for.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& folder,
                      bool runtimeDir = true) {
  QProcess process;
  process.setWorkingDirectory(folder);
  // The child starts from this process's environment, so PATH and the like still find bash and
  // pdftotext; only the variables changed below differ.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the export must not need one
  // DISPLAY goes too, so the child has no platform variable and no X display to fall back on.
  environment.remove(QStringLiteral("DISPLAY"));
  // Scripts run through bash reach the program under test as "$T", so their text never needs the
  // build path.
  environment.insert(QStringLiteral("T"), QStringLiteral(TAVORIN_BINARY));
  if (runtimeDir) {
    // The test's temporary folder doubles as Qt's runtime folder, so the child has one that exists
    // and belongs to the user. With runtimeDir false the variable is removed, which makes Qt print
    // a notice of its own.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
  } else {
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  }
  // The environment has to be set before start(); later changes do not reach the running child.
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  // After 30 seconds the expectation fails, but the output is still read below, so a hung run
  // reports what it had printed so far.
  EXPECT_TRUE(process.waitForFinished(30'000));
  ProgramRun run;
  // exitCode() means nothing after a crash, so only a normal exit gives its code.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  // Standard output and standard error are read only after the process has ended, in the local
  // 8-bit encoding the program writes them in.
  run.errorLines = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
  return run;
}

// Each test gets a fresh temporary folder that is removed with the fixture. Children run inside
// it, so relative names in scripts such as "slike/" or "out.png" land there.
class ExportCommand : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;

  // Path gives an absolute name inside the test's folder. The file need not exist.
  QString Path(const QString& name) const { return m_dir.filePath(name); }

  // Starts the program directly with the argument list, no shell in between, so arguments reach it
  // exactly as given.
  ProgramRun Tavorin(const QStringList& arguments) const {
    return RunProgram(QStringLiteral(TAVORIN_BINARY), arguments, m_dir.path());
  }

  // Through bash, so that arguments can be bytes that are no UTF-8: `script` has the
  // program as $T.
  ProgramRun Script(const QString& script, bool runtimeDir = true) const {
    // The script is bash's single -c argument. Redirections, ulimit and globbing in it apply to
    // the program because the scripts end in exec "$T".
    return RunProgram(QStringLiteral("bash"), {QStringLiteral("-c"), script}, m_dir.path(), runtimeDir);
  }

  // Returns the absolute path of the written file. The QFile closes when it leaves scope, so the
  // bytes are on disk once the call returns. A failed open is a test failure, but the path is
  // still returned.
  QString WriteChart(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
};

// The path of a golden chart among the test data, e.g. "ljubljana" gives "golden/ljubljana.tvr".
QString Golden(const char* name) {
  return TestDataPath(QStringLiteral("golden/%1.tvr").arg(QLatin1StringView(name)));
}

// The reference picture: the chart loaded and drawn in this process at ChartImageWidth by height,
// with DrawChart's default scale. A load that fails is reported together with the loader's reason.
QImage InProcess(const QString& chartFile, int height) {
  ChartState state;
  const LoadResult loaded = LoadChartFile(chartFile, state);
  EXPECT_TRUE(loaded) << chartFile << ": " << loaded.Reason();
  QImage picture;
  DrawChart(state, QSize(ChartImageWidth, height), picture);
  return picture;
}

// Each case writes one picture through --export and compares it with the in-process drawing. Case
// b passes the height as two arguments and case c as --height=400.
TEST_F(ExportCommand, WritesThePictureOfTheFile) {
  const struct {
    const char* out;
    const char* format;
    QStringList extra;
    int height;
  } cases[] = {{"a.png", "png", {}, DefaultChartImageHeight},
               {"b.PNG", "png", {QStringLiteral("--height"), QStringLiteral("150")}, 150},
               {"c.bmp", "bmp", {QStringLiteral("--height=400")}, 400}};
  // All three cases draw the same golden chart, so only the output name, the format and the height
  // vary.
  for (const auto& c : cases) {
    const QString out = Path(QString::fromLatin1(c.out));
    QStringList arguments{QStringLiteral("--export"), out};
    arguments << c.extra << Golden("ljubljana");
    const ProgramRun run = Tavorin(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
    // A success prints nothing at all on standard error.
    EXPECT_TRUE(run.errorLines.isEmpty()) << run.errorLines.join(u'\n');
    QImageReader reader(out);
    // QImageReader::format() reads the format from the file's contents, so "b.PNG" has to hold
    // real PNG data even though its suffix is in capitals.
    EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.out;
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(ChartImageWidth, c.height)) << c.out;
    // Both sides are compared as RGB32, because the format of the file as read back may differ
    // from the in-process picture's.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), InProcess(Golden("ljubljana"), c.height)) << c.out;
  }
}

// One way of calling the program that has to fail. exitCode is 2 for arguments that are refused
// and 1 for a chart that cannot be read or drawn, as the cases below use them.
struct FailureCase {
  const char* name;
  QStringList arguments;  // %OUT% stands for the output, %BAD% for a chart that cannot be drawn
  int exitCode;
  // PrintTo makes gtest show only the case's name instead of dumping the struct's bytes.
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class ExportFailure : public ExportCommand, public ::testing::WithParamInterface<FailureCase> {};

// Each case has to fail with a single line that starts with "tavorin: " and must leave no output
// file behind.
TEST_P(ExportFailure, SaysWhyInOneLineAndWritesNothing) {
  const QString out = Path(QStringLiteral("out.png"));
  // Removing any earlier out.png first means the final check sees only what this run wrote.
  QFile::remove(out);
  // 1e400 lies beyond the range of a double, so this chart reads as a file but cannot be drawn.
  const QString bad = WriteChart(QStringLiteral("bad.tvr"), "Kraj\r\n1\r\n1e400\r\n");
  QStringList arguments;
  for (QString argument : GetParam().arguments) {
    // %GOOD% is replaced as well as %OUT% and %BAD%, with the golden Ljubljana chart.
    argument.replace(QStringLiteral("%OUT%"), out).replace(QStringLiteral("%BAD%"), bad);
    argument.replace(QStringLiteral("%GOOD%"), Golden("ljubljana"));
    arguments << argument;
  }
  const ProgramRun run = Tavorin(arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines[0].startsWith(QStringLiteral("tavorin: "))) << run.errorLines[0];
  EXPECT_FALSE(QFile::exists(out));
}

// The cases include a folder (/tmp) given as the chart, a single output with two charts, and a
// height of 20001. The export in ExportSizeLimit asks for 20000, so that value has to be accepted.
// --format is refused when the output is one file.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExportFailure,
    ::testing::Values(
        FailureCase{"MissingFile",
                    {QStringLiteral("--export"), QStringLiteral("%OUT%"), QStringLiteral("/ni/take.tvr")},
                    1},
        FailureCase{
            "Folder", {QStringLiteral("--export"), QStringLiteral("%OUT%"), QStringLiteral("/tmp")}, 1},
        FailureCase{
            "FloatError", {QStringLiteral("--export"), QStringLiteral("%OUT%"), QStringLiteral("%BAD%")}, 1},
        FailureCase{"NoFile", {QStringLiteral("--export"), QStringLiteral("%OUT%")}, 2},
        FailureCase{"TwoFiles",
                    {QStringLiteral("--export"), QStringLiteral("%OUT%"), QStringLiteral("%GOOD%"),
                     QStringLiteral("%GOOD%")},
                    2},
        FailureCase{"ZeroHeight",
                    {QStringLiteral("--height"), QStringLiteral("0"), QStringLiteral("--export"),
                     QStringLiteral("%OUT%"), QStringLiteral("%GOOD%")},
                    2},
        FailureCase{"HeightNotANumber",
                    {QStringLiteral("--height"), QStringLiteral("velika"), QStringLiteral("--export"),
                     QStringLiteral("%OUT%"), QStringLiteral("%GOOD%")},
                    2},
        FailureCase{"HeightTooLarge",
                    {QStringLiteral("--height"), QStringLiteral("20001"), QStringLiteral("--export"),
                     QStringLiteral("%OUT%"), QStringLiteral("%GOOD%")},
                    2},
        FailureCase{"ScaleTooLarge",
                    {QStringLiteral("--scale"), QStringLiteral("9"), QStringLiteral("--export"),
                     QStringLiteral("%OUT%"), QStringLiteral("%GOOD%")},
                    2},
        FailureCase{"ScaleZero",
                    {QStringLiteral("--scale=0"), QStringLiteral("--export"), QStringLiteral("%OUT%"),
                     QStringLiteral("%GOOD%")},
                    2},
        FailureCase{"FormatForOnePicture",
                    {QStringLiteral("--format"), QStringLiteral("svg"), QStringLiteral("--export"),
                     QStringLiteral("%OUT%"), QStringLiteral("%GOOD%")},
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

// A .jpg output is refused before anything is written. Only a nonzero code is required, not a
// particular one.
TEST_F(ExportCommand, AnUnknownPictureFormatIsRefused) {
  const QString out = Path(QStringLiteral("slika.jpg"));
  const ProgramRun run = Tavorin({QStringLiteral("--export"), out, Golden("ljubljana")});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(run.errorLines.size(), 1);
  EXPECT_FALSE(QFile::exists(out));
}

// The old picture is plain text, not an image, so the check compares bytes and not pixels.
TEST_F(ExportCommand, AFailedExportLeavesAnOldPictureAsItWas) {
  const QString out = WriteChart(QStringLiteral("old.png"), "old picture");
  // Here the caption is followed by preset 1, two empty cells and then -1e999, which overflows a
  // double just like 1e400 does.
  const QString bad = WriteChart(QStringLiteral("bad.tvr"), "Kraj\r\n1\r\n\r\n\r\n-1e999\r\n");
  const ProgramRun run = Tavorin({QStringLiteral("--export"), out, bad});
  EXPECT_EQ(run.exitCode, 1);
  // The failure comes from drawing, so the output must never have been opened for writing over the
  // old bytes.
  EXPECT_EQ(ReadTestFile(out), QByteArray("old picture"));
}

// The missing folders ni/take are not created. The one message has to name the picture the user
// asked for.
TEST_F(ExportCommand, AnOutputFolderThatIsNotThereIsReported) {
  const QString out = Path(QStringLiteral("ni/take/mape.png"));
  const ProgramRun run = Tavorin({QStringLiteral("--export"), out, Golden("ljubljana")});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("mape.png"))) << run.errorLines[0];
}

// One run of the file-size test: with or without a second hard link to the old picture.
struct SizeLimitCase {
  const char* name;
  bool secondName;  // the old picture has two names, so it is written in place
};

// Parametrised by SizeLimitCase, so that both ways of writing the picture meet the same limit.
class ExportSizeLimit : public ExportCommand, public ::testing::WithParamInterface<SizeLimitCase> {};

// Files may not grow past one block (ulimit -f 1), as on a full disk: the write fails, the
// program says so in one line and the old picture stays whole under every name.
TEST_P(ExportSizeLimit, LeavesTheOldPictureWholeAndSaysSo) {
  // The old picture has 11 bytes, well under one block, so writing it here is not affected by the
  // limit set later in the script.
  const QString out = WriteChart(QStringLiteral("old.png"), "old picture");
  const QString second = Path(QStringLiteral("druga.png"));
  if (GetParam().secondName)
    ASSERT_EQ(link(QFile::encodeName(out).constData(), QFile::encodeName(second).constData()), 0);
  // Hidden entries are listed too, so a temporary left behind under a dot name would make the two
  // listings differ.
  const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
  // ulimit -f counts blocks, and a 20000-pixel-high picture is far larger than one, so the write
  // fails with the file-size error. exec makes the status the program's own.
  const ProgramRun run = Script(QStringLiteral("ulimit -f 1; exec \"$T\" --export old.png --height 20000 ") +
                                Golden("ljubljana"));
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("old.png"))) << run.errorLines[0];
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("datoteka je prevelika"))) << run.errorLines[0];
  EXPECT_EQ(ReadTestFile(out), QByteArray("old picture"));
  if (GetParam().secondName) {
    EXPECT_EQ(ReadTestFile(second), QByteArray("old picture"));
  }
  // The same names before and after means no temporary picture and no partial new file was left in
  // the folder.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportSizeLimit,
                         ::testing::Values(SizeLimitCase{"OneName", false}, SizeLimitCase{"TwoNames", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the ulimit -v value in kB.
class ExportMemoryLimit : public ExportCommand, public ::testing::WithParamInterface<int> {};

// A 60 MB caption under `ulimit -v`: that chart is told in one line, the batch goes on.
TEST_P(ExportMemoryLimit, EndsTheChartWithALineAndGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  // A 60,000,000-byte caption, then preset 1 and one value, 5. The chart is valid but needs a lot
  // of memory to handle.
  QByteArray chart(60'000'000, 'X');
  chart += "\r\n1\r\n5\r\n";
  WriteChart(QStringLiteral("velik.tvr"), chart);
  // velik.tvr is given before the golden chart, so a picture of ljubljana afterwards shows that
  // the batch went on past the failure.
  const ProgramRun run =
      Script(QStringLiteral("ulimit -v %1; mkdir slike; exec \"$T\" --export slike/ velik.tvr %2")
                 .arg(GetParam())
                 .arg(Golden("ljubljana")));
  // One failed chart makes the whole run end with 1, even though the other chart was written.
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("velik.tvr"))) << run.errorLines[0];
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("ni dovolj pomnilnika"))) << run.errorLines[0];
  // Folder exports name each picture after its chart, with the .tvr replaced by .png.
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("slike/ljubljana.png"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("slike/velik.png"))));
}

// In kB: too little for a thread's stack beside the caption, and room for the threads.
INSTANTIATE_TEST_SUITE_P(Limits, ExportMemoryLimit, ::testing::Values(150'000, 300'000));

// Under a stack limit that no thread's stack fits beside (the address space limited too), no
// worker thread starts: the batch is drawn on the calling thread, every picture written.
TEST_F(ExportCommand, ABatchWhereNoThreadStartsIsWrittenWhole) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  // Three golden charts, so that a batch exists that could have been shared among threads.
  const char* const charts[] = {"ljubljana", "preset3_mixed", "tall_image"};
  // The stack limit (2,000,000 kB) is larger than the whole address space (1,500,000 kB). The
  // test's own comment says that then no thread's stack fits; the && chain stops if a limit cannot
  // be set.
  const ProgramRun run = Script(
      QStringLiteral(
          "ulimit -s 2000000 && ulimit -v 1500000 && mkdir slike && exec \"$T\" --export slike/ %1 %2 %3")
          .arg(Golden(charts[0]), Golden(charts[1]), Golden(charts[2])));
  EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  // Each picture must match the serial in-process drawing exactly, whichever thread drew it.
  for (const char* chart : charts) {
    const QImage written(Path(QStringLiteral("slike/%1.png").arg(QLatin1StringView(chart))));
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              InProcess(Golden(chart), DefaultChartImageHeight))
        << chart;
  }
}

// --scale multiplies the picture for print; here the option comes after the output name.
TEST_F(ExportCommand, ScaledPicturesForPrint) {
  const QString out = Path(QStringLiteral("tisk.png"));
  const ProgramRun run = Tavorin(
      {QStringLiteral("--export"), out, QStringLiteral("--scale"), QStringLiteral("4"), Golden("ljubljana")});
  ASSERT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  QImage expected;
  ChartState state;
  ASSERT_TRUE(LoadChartFile(Golden("ljubljana"), state));
  // The size passed is the unscaled one and the scale is DrawChart's last argument, so a --scale 4
  // file is expected to equal this picture.
  DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), expected, 4);
  EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(ExportCommand, ManyChartsIntoAFolder) {
  // A hundred charts in one process; one that cannot be read is told, the others written.
  QStringList arguments{QStringLiteral("--export"), m_dir.path() + u'/'};
  // Chart i has the caption "Kraj i", preset 1 and a single value i % 20, so the values run from 0
  // to 19 and repeat five times.
  for (int i = 0; i < 100; ++i) {
    arguments << WriteChart(
        QStringLiteral("kraj%1.tvr").arg(i),
        "Kraj " + QByteArray::number(i) + "\r\n1\r\n" + QByteArray::number(i % 20) + "\r\n");
  }
  // ni.tvr is never written. It comes last, after every chart that can be read.
  arguments << Path(QStringLiteral("ni.tvr"));
  const ProgramRun run = Tavorin(arguments);
  // The hundred pictures do not make the run a success: one unreadable chart is enough for status
  // 1.
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("ni.tvr"))) << run.errorLines[0];
  for (int i = 0; i < 100; ++i) {
    const QImage picture(Path(QStringLiteral("kraj%1.png").arg(i)));
    // ASSERT stops at the first missing or wrongly sized picture rather than reporting a hundred
    // failures.
    ASSERT_EQ(picture.size(), QSize(ChartImageWidth, DefaultChartImageHeight)) << i;
  }
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ni.png"))));
}

// Under `ulimit -n 256` a folder export of 600 charts writes all 600: the pictures waiting
// for their round never hold all the descriptors.
TEST_F(ExportCommand, ManyChartsUnderALowDescriptorLimit) {
  // 600 charts against 256 descriptors. If each pending picture held a descriptor open, the run
  // would run out long before the end.
  constexpr int kCharts = 600;
  const QByteArray chart = ReadTestFile(Golden("ljubljana"));
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("slike")));
  // Every chart is a copy of the same golden file; only the name differs.
  for (int i = 0; i < kCharts; ++i) WriteChart(QStringLiteral("kraj%1.tvr").arg(i), chart);
  // bash expands kraj*.tvr itself, so the program receives 600 separate arguments.
  const ProgramRun run = Script(QStringLiteral("ulimit -n 256; exec \"$T\" --export slike/ kraj*.tvr"));
  // Only the first three error lines are printed, so a failing run does not flood the log.
  EXPECT_EQ(run.exitCode, 0) << run.errorLines.mid(0, 3).join(u'\n');
  EXPECT_TRUE(run.errorLines.isEmpty())
      << run.errorLines.size() << " lines, the first: " << run.errorLines.value(0);
  // Exactly one file per chart in slike: no pictures missing, and no temporaries left behind.
  EXPECT_EQ(QDir(Path(QStringLiteral("slike"))).entryList(QDir::Files | QDir::Hidden).size(), kCharts);
}

// A folder export draws on several threads: its files and messages must be a serial run's.
class ParallelExport : public ExportCommand, public ::testing::WithParamInterface<PictureFormat> {};

// The reference for each chart is WritePicture called in this process, one chart after another.
// Its bytes must equal the parallel export's.
TEST_P(ParallelExport, WritesWhatASerialRunWritesAndTellsFailuresInOrder) {
  const PictureFormat format = GetParam();
  // The suffix serves both as the --format value and as the extension the compared files carry.
  const QString suffix = PictureSuffix(format);
  const QStringList golden = QDir(TestDataPath(QStringLiteral("golden")))
                                 .entryList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name);
  // At least ten golden charts, so the 37 written charts cycle through many different ones.
  ASSERT_GE(golden.size(), 10);
  QDir().mkpath(Path(QStringLiteral("out")));
  QStringList arguments{QStringLiteral("--export"), Path(QStringLiteral("out/")), QStringLiteral("--format"),
                        suffix};
  QStringList charts, missing;
  // For i from 0 to 39, i % 13 == 5 holds at 5, 18 and 31. That makes three missing charts spread
  // among 37 that load.
  for (int i = 0; i < 40; ++i) {
    const QString name = QStringLiteral("k%1.tvr").arg(i);
    if (i % 13 == 5) {
      missing << name;  // never made: fails to load, between charts that do not
    } else {
      // golden[i % golden.size()] cycles through the golden charts in name order, so neighbouring
      // inputs are different charts.
      WriteChart(name, ReadTestFile(TestDataPath(QStringLiteral("golden/") + golden[i % golden.size()])));
      charts << name;
    }
    // Missing names are passed too, in their place among the others.
    arguments << Path(name);
  }
  const ProgramRun run = Tavorin(arguments);
  EXPECT_EQ(run.exitCode, 1);
  // Only the three missing charts are reported, and errorLines[i] has to name missing[i]. The
  // messages therefore come in input order, however the threads finished.
  ASSERT_EQ(run.errorLines.size(), missing.size()) << run.errorLines.join(u'\n');
  for (qsizetype i = 0; i < missing.size(); ++i)
    EXPECT_TRUE(run.errorLines[i].startsWith(QStringLiteral("tavorin: ") + Path(missing[i])))
        << run.errorLines[i];
  for (const QString& chart : charts) {
    ChartState state;
    ASSERT_TRUE(LoadChartFile(Path(chart), state)) << chart;
    const QString base = QFileInfo(chart).completeBaseName() + u'.' + suffix;
    // The serial reference is written beside the folder, under the name the export gives the same
    // chart in out/.
    ASSERT_TRUE(WritePicture(state, DefaultChartImageHeight, 1, format, Path(base)));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("out/") + base)), ReadTestFile(Path(base))) << chart;
  }
  // Failed charts leave no file in out/, not even an empty one.
  for (const QString& name : missing)
    EXPECT_FALSE(
        QFile::exists(Path(QStringLiteral("out/") + QFileInfo(name).completeBaseName() + u'.' + suffix)));
}

INSTANTIATE_TEST_SUITE_P(Formats, ParallelExport,
                         ::testing::Values(PictureFormat::Png, PictureFormat::Bmp, PictureFormat::Svg),
                         [](const auto& info) { return PictureSuffix(info.param).toStdString(); });

// The old ljubljana.png is text and carries a hard link, so it shows whether it is written in
// place or replaced.
TEST_F(ExportCommand, AFolderExportKeepsWhatAnOldPictureWas) {
  // New pictures wait for one flush at the end; an old one is still written as a save is.
  const QString old = Path(QStringLiteral("ljubljana.png")), other = Path(QStringLiteral("drugo.png"));
  WriteChart(QStringLiteral("ljubljana.png"), "stara");
  // Mode 0640, checked afterwards, so the new picture keeps the old file's permissions.
  ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  // drugo.png shares the old picture's inode. Only a write into that file changes both names at
  // once.
  ASSERT_EQ(::link(QFile::encodeName(old).constData(), QFile::encodeName(other).constData()), 0);
  const ProgramRun run = Tavorin(
      {QStringLiteral("--export"), m_dir.path() + u'/', Golden("ljubljana"), Golden("preset3_mixed")});
  EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  // The old name now holds a real picture at the default size.
  EXPECT_EQ(QImage(old).size(), QSize(ChartImageWidth, DefaultChartImageHeight));
  EXPECT_EQ(ReadTestFile(other), ReadTestFile(old)) << "the other name has the new picture too";
  // The User flags are masked out because in Qt they describe what the current user may do, not
  // the mode bits. Only the Owner and Group bits are compared.
  const QFile::Permissions mode =
      QFile::permissions(old) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  EXPECT_EQ(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  EXPECT_FALSE(QImage(Path(QStringLiteral("preset3_mixed.png"))).isNull());
  // No file matching ".*tavorin-*" may remain in the folder after the run.
  EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral(".*tavorin-*")}, QDir::Files | QDir::Hidden),
            QStringList())
      << "no temporary left";
}

// The folder is given without a trailing slash. It already exists, so it is taken as a folder and
// the charts get .svg names in it.
TEST_F(ExportCommand, VectorPicturesIntoAFolder) {
  const QString folder = Path(QStringLiteral("slike"));
  QDir().mkpath(folder);
  const ProgramRun run = Tavorin({QStringLiteral("--export"), folder, QStringLiteral("--format"),
                                  QStringLiteral("svg"), Golden("ljubljana"), Golden("preset3_mixed")});
  EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  // An SVG is checked only for the "<svg" tag, not for what it draws.
  EXPECT_TRUE(ReadTestFile(folder + QStringLiteral("/ljubljana.svg")).contains("<svg"));
  EXPECT_TRUE(ReadTestFile(folder + QStringLiteral("/preset3_mixed.svg")).contains("<svg"));
}

// Each call has an unknown option, alone, before a chart, or after --export. Every one must end
// with status 2 before anything is drawn.
TEST_F(ExportCommand, AnUnknownOptionIsNamedWithTheUsageAndNothingStarts) {
  const QString out = Path(QStringLiteral("out.png"));
  // The three calls cover an unknown option alone, one before a chart, and one that comes after
  // --export and its output.
  const QStringList calls[] = {
      {QStringLiteral("--bogus")},
      {QStringLiteral("--bogus"), Golden("ljubljana")},
      {QStringLiteral("--export"), out, QStringLiteral("--barva"), Golden("ljubljana")},
  };
  for (const QStringList& arguments : calls) {
    const ProgramRun run = Tavorin(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
    ASSERT_EQ(run.errorLines.size(), 2) << run.errorLines.join(u'\n').toStdString();
    EXPECT_TRUE(run.errorLines[0].startsWith(QStringLiteral("tavorin: "))) << run.errorLines[0].toStdString();
    // The first line names the unknown option. In the third call that is --barva, in the others
    // --bogus.
    EXPECT_TRUE(
        run.errorLines[0].contains(arguments.contains(QStringLiteral("--barva")) ? u"--barva" : u"--bogus"));
    // The second line points the user to "tavorin --help".
    EXPECT_TRUE(run.errorLines[1].contains(QStringLiteral("tavorin --help")))
        << run.errorLines[1].toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
}

// ---- outputs that would destroy a file ----------------------------------------------

struct ClashCase {
  // Shown in gtest's output through PrintTo.
  const char* name;
  QStringList files;          // made in the folder, each a copy of the example chart
  // The part before > or = is the new name and the part after is its target, both inside the test
  // folder.
  QStringList links;          // "name>target": symlinks; "name=target": hard links
  QStringList arguments;      // after --export; names are in the folder
  // refusedInputs[i] and clashesWith[i] belong together. Error line i has to begin with the first
  // and quote the second between » and «.
  QStringList refusedInputs;  // each told on its own line, naming what it clashes with
  QStringList clashesWith;
  QStringList written;  // pictures that must be there afterwards
  friend void PrintTo(const ClashCase& c, std::ostream* out) { *out << c.name; }
};

class ExportClash : public ExportCommand, public ::testing::WithParamInterface<ClashCase> {};

// Each case sets up files and links, runs --export and checks three things: the refusals in order,
// every file it made unchanged, and the pictures that still have to be written.
TEST_P(ExportClash, RefusesThatChartAndWritesTheOthers) {
  const ClashCase& c = GetParam();
  const QByteArray chart = ReadTestFile(Golden("ljubljana"));
  // a, b and out are made for every case, even where a case does not use them.
  QDir().mkpath(Path(QStringLiteral("a")));
  QDir().mkpath(Path(QStringLiteral("b")));
  QDir().mkpath(Path(QStringLiteral("out")));
  for (const QString& file : c.files) WriteChart(file, chart);
  for (const QString& link : c.links) {
    const bool symbolic = link.contains(u'>');
    const QStringList parts = link.split(symbolic ? u'>' : u'=');
    // A symlink gets its target as written, so "self.tvr" resolves beside the link. A hard link
    // needs an existing path and is given the full one.
    ASSERT_TRUE(symbolic ? QFile::link(parts[1], Path(parts[0]))
                         : ::link(QFile::encodeName(Path(parts[1])).constData(),
                                  QFile::encodeName(Path(parts[0])).constData()) == 0);
  }
  // Contents before the run are recorded, so the comparison below catches any file the export
  // overwrote.
  QHash<QString, QByteArray> before;
  for (const QString& file : c.files) before[file] = ReadTestFile(Path(file));

  const ProgramRun run = Tavorin(QStringList{QStringLiteral("--export")} + c.arguments);
  const QStringList& lines = run.errorLines;
  EXPECT_EQ(run.exitCode, 1) << lines.join(u'\n');
  // One error line per refused input and no other lines.
  ASSERT_EQ(lines.size(), c.refusedInputs.size()) << lines.join(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].startsWith(QStringLiteral("tavorin: ") + c.refusedInputs[i])) << lines[i];
    EXPECT_TRUE(lines[i].contains(u'»' + c.clashesWith[i] + u'«')) << lines[i];
  }
  for (const QString& file : c.files)
    EXPECT_EQ(ReadTestFile(Path(file)), before[file]) << file << " was changed";
  // A written picture has to load as an image. An empty written list asks for nothing.
  for (const QString& picture : c.written) EXPECT_FALSE(QImage(Path(picture)).isNull()) << picture;
}

// In AnotherInputsPicture both inputs clash on kraj.png, so neither is drawn. In TwoInputsOneName
// a/x.tvr keeps out/x.png and b/x.tvr, coming later, is refused. The link cases put the output
// name on the chart itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportClash,
    ::testing::Values(
        // A folder of mixed files: the picture among them is an input, not an output.
        ClashCase{"InputIsAnOutputInTheFolder",
                  {QStringLiteral("foto.png"), QStringLiteral("kraj.tvr")},
                  {},
                  {QStringLiteral("./"), QStringLiteral("foto.png"), QStringLiteral("kraj.tvr")},
                  {QStringLiteral("foto.png")},
                  {QStringLiteral("foto.png")},
                  {QStringLiteral("kraj.png")}},
        ClashCase{"AnotherInputsPicture",
                  {QStringLiteral("kraj.tvr"), QStringLiteral("kraj.png")},
                  {},
                  {QStringLiteral("./"), QStringLiteral("kraj.tvr"), QStringLiteral("kraj.png")},
                  {QStringLiteral("kraj.tvr"), QStringLiteral("kraj.png")},
                  {QStringLiteral("kraj.png"), QStringLiteral("kraj.png")},
                  {}},
        ClashCase{"TwoInputsOneName",
                  {QStringLiteral("a/x.tvr"), QStringLiteral("b/x.tvr")},
                  {},
                  {QStringLiteral("out/"), QStringLiteral("a/x.tvr"), QStringLiteral("b/x.tvr")},
                  {QStringLiteral("b/x.tvr")},
                  {QStringLiteral("a/x.tvr")},
                  {QStringLiteral("out/x.png")}},
        ClashCase{"ThroughASymlink",
                  {QStringLiteral("self.tvr")},
                  {QStringLiteral("self.png>self.tvr")},
                  {QStringLiteral("self.png"), QStringLiteral("self.tvr")},
                  {QString()},
                  {QStringLiteral("self.tvr")},
                  {}},
        ClashCase{"ThroughAHardLink",
                  {QStringLiteral("self.tvr")},
                  {QStringLiteral("self.png=self.tvr")},
                  {QStringLiteral("self.png"), QStringLiteral("self.tvr")},
                  {QString()},
                  {QStringLiteral("self.tvr")},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- names as the system has them, and what is printed ---------------------------------

TEST_F(ExportCommand, ANameThatIsNoUtf8IsRefusedNotMangled) {
  // dobro.tvr is a good chart, copied under a name that is valid UTF-8.
  QFile::copy(Golden("ljubljana"), Path(QStringLiteral("dobro.tvr")));
  const struct {
    const char* name;
    const char* script;
    int exitCode;
    int refused;
  } cases[] = {
      {"input", R"(cp dobro.tvr $'\xc8ate\x9e.tvr' && exec "$T" --export s.png $'\xc8ate\x9e.tvr')", 1, 1},
      {"output", R"(exec "$T" --export $'\xc8ate\x9e.png' dobro.tvr)", 2, 1},
      {"one of a folder's", R"(mkdir -p out && exec "$T" --export out/ $'\xc8ate\x9e.tvr' dobro.tvr)", 1, 1},
  };
  // Input and folder failures end with 1; an output name that is not UTF-8 is an argument refused
  // with 2.
  for (const auto& c : cases) {
    const ProgramRun run = Script(QString::fromLatin1(c.script));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    ASSERT_EQ(run.errorLines.size(), c.refused) << c.name << ": " << run.errorLines.join(u'\n');
    // Each refusal says that the name is not UTF-8.
    EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("UTF-8"))) << run.errorLines[0];
  }
  // Nothing was written under a changed name; the good chart of the folder was.
  const QStringList pictures = QDir(m_dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
  // s.png and the picture with the non-UTF-8 name were both refused, so the test folder holds no
  // PNG at all.
  EXPECT_TRUE(pictures.isEmpty()) << pictures.join(u' ');
  // In the folder case the bad name is refused, while dobro.tvr after it is still written.
  EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files),
            QStringList{QStringLiteral("dobro.png")});
}

// Without a runtime folder, and with a chart that does not exist, stderr may still hold only the
// program's own line.
TEST_F(ExportCommand, AFailureIsOneLineWhateverQtWouldSay) {
  // Without XDG_RUNTIME_DIR Qt has a notice of its own to print.
  const ProgramRun run = Script(QStringLiteral(R"(exec "$T" --export s.png ni.tvr)"), false);
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines[0].startsWith(QStringLiteral("tavorin: "))) << run.errorLines[0];
}

// An export that needs a GUI application, where the installation lacks its platform
// plugin: one line that names it and exit status 1, not Qt's text and an abort.
TEST_F(ExportCommand, APlatformPluginThatIsNotThereIsNamedInOneLine) {
  // The first case sets the platform through the environment, the second through Qt's -platform
  // option. Both ask for an export that the test's comment says needs a GUI application.
  const struct {
    const char* script;
    const char* plugin;
  } cases[] = {{R"(QT_QPA_PLATFORM=nonesuch exec "$T" --export a.svg "%1")", "nonesuch"},
               {R"(exec "$T" -platform nonesuch2 --export b.png --scale 2 "%1")", "nonesuch2"}};
  for (const auto& c : cases) {
    // %1 becomes the golden chart, quoted in the script so a path with spaces stays one argument.
    const ProgramRun run = Script(QString::fromLatin1(c.script).arg(Golden("ljubljana")));
    EXPECT_EQ(run.exitCode, 1) << c.script;
    ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n').toStdString();
    // The message starts with the program's prefix and its fixed text for a picture that cannot be
    // drawn.
    EXPECT_TRUE(run.errorLines[0].startsWith(QStringLiteral("tavorin: slike ni mogoče narisati: ")))
        << run.errorLines[0];
    // The missing plugin's name appears between » and «.
    EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("»%1«").arg(QLatin1StringView(c.plugin))))
        << run.errorLines[0];
  }
}

// A picture whose text is all in the bitmap font sets up no font database: fontconfig says
// so on standard output (FC_DEBUG) when it loads its configuration.
TEST_F(ExportCommand, ThePictureOfTheBitmapFontLoadsNoFontDatabase) {
  // Each case draws the golden chart: a PNG, a BMP at height 150, a folder PNG, and a folder BMP
  // at scale 1. None of them may load fontconfig's configuration.
  const struct {
    const char* arguments;
    const char* picture;
    int height;
  } cases[] = {{"--export a.png", "a.png", DefaultChartImageHeight},
               {"--export b.bmp --height 150", "b.bmp", 150},
               {"--export out/", "out/ljubljana.png", DefaultChartImageHeight},
               {"--export out/ --format bmp --scale 1", "out/ljubljana.bmp", DefaultChartImageHeight}};
  for (const auto& c : cases) {
    // FC_DEBUG is set only for the program; mkdir -p makes out/ for the folder cases.
    const ProgramRun run = Script(QStringLiteral(R"(mkdir -p out && FC_DEBUG=1024 exec "$T" %1 "%2")")
                                      .arg(QLatin1StringView(c.arguments), Golden("ljubljana")));
    EXPECT_EQ(run.exitCode, 0) << c.arguments << run.errorLines.join(u'\n').toStdString();
    // According to the test's comment, fontconfig prints lines containing "FC_DEBUG" to stdout
    // when it loads its configuration. Their absence means no font database was set up.
    EXPECT_FALSE(run.out.contains(QStringLiteral("FC_DEBUG")))
        << c.arguments << run.out.left(200).toStdString();
    EXPECT_EQ(QImage(Path(QLatin1StringView(c.picture))).size(), QSize(ChartImageWidth, c.height))
        << c.arguments;
  }
}

// Qt's own options still reach the application that takes them.
TEST_F(ExportCommand, QtsOwnOptionsAreTaken) {
  // -platform is Qt's option. It has to pass through the program's own parsing and still be
  // accepted.
  const ProgramRun run =
      Tavorin({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--export"),
               Path(QStringLiteral("a.png")), Golden("ljubljana")});
  EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n').toStdString();
  EXPECT_EQ(QImage(Path(QStringLiteral("a.png"))).size(), QSize(ChartImageWidth, DefaultChartImageHeight));
}

// --figures over the installed examples: the table worked out from the shared normals as
// the examples hold them (sums and means of the twelve months, the type by the key).
TEST_F(ExportCommand, FiguresOfEveryExample) {
  // One expected row per example, in file-name order. Numbers have decimal commas, fields are
  // separated by tabs, and each row ends in a tab.
  const QStringList expected{
      QStringLiteral("Cairo.tvr\tCairo\t22,5\t24,8\t14,8\tavgust\t29,2\tjanuar\t14,4\tmarec\t6,3\tjunij\t0,"
                     "0\tBWh\tsuho podnebje, puščava, vroče\t"),
      QStringLiteral("Celje.tvr\tCelje\t10,2\t1117,3\t20,2\tjulij\t20,3\tjanuar\t0,1\tseptember\t132,"
                     "1\tjanuar\t46,4\tCfb\tzmerno toplo podnebje, vlažno vse leto, toplo poletje\t"),
      QStringLiteral("Kredarica.tvr\tKredarica\t-0,7\t2058,5\t15,4\tavgust\t7,5\tfebruar\t-7,9\toktober\t236,"
                     "4\tjanuar\t89,1\tET\tpolarno podnebje, tundra\t"),
      QStringLiteral("Ljubljana.tvr\tLjubljana\t11,4\t1367,8\t20,8\tjulij\t21,8\tjanuar\t1,0\tseptember\t159,"
                     "5\tjanuar\t67,0\tCfb\tzmerno toplo podnebje, vlažno vse leto, toplo poletje\t"),
      QStringLiteral("Manaus.tvr\tManaus\t27,4\t2362,4\t2,0\tseptember\t28,6\tjanuar\t26,6\tapril\t331,"
                     "0\tavgust\t56,1\tAm\ttropsko podnebje, monsunsko\t"),
      QStringLiteral("Maribor.tvr\tMaribor\t10,7\t938,2\t21,0\tjulij\t21,0\tjanuar\t0,0\tseptember\t113,"
                     "0\tjanuar\t33,5\tCfb\tzmerno toplo podnebje, vlažno vse leto, toplo poletje\t"),
      QStringLiteral("Murska-Sobota.tvr\tMurska "
                     "Sobota\t10,6\t812,0\t21,0\tjulij\t20,9\tjanuar\t-0,1\tseptember\t99,7\tjanuar\t28,"
                     "3\tCfb\tzmerno toplo podnebje, vlažno vse leto, toplo poletje\t"),
      QStringLiteral("Nova-Gorica.tvr\tNova "
                     "Gorica\t12,9\t1374,5\t19,6\tjulij\t22,8\tjanuar\t3,2\tnovember\t171,8\tjanuar\t82,"
                     "0\tCfa\tzmerno toplo podnebje, vlažno vse leto, vroče poletje\t"),
      QStringLiteral("Novo-mesto.tvr\tNovo "
                     "mesto\t10,9\t1137,3\t20,5\tjulij\t21,2\tjanuar\t0,7\tseptember\t135,9\tjanuar\t56,"
                     "2\tCfb\tzmerno toplo podnebje, vlažno vse leto, toplo poletje\t"),
      QStringLiteral("Ratece.tvr\tRateče\t7,0\t1592,1\t20,5\tjulij\t17,3\tjanuar\t-3,2\tnovember\t188,"
                     "9\tjanuar\t67,7\tDfb\tsnežno podnebje, vlažno vse leto, toplo poletje\t"),
      QStringLiteral("Singapore.tvr\tSingapore\t27,8\t2113,3\t1,8\tmaj\t28,6\tjanuar\t26,8\tdecember\t332,"
                     "1\tfebruar\t105,0\tAf\ttropsko podnebje, vlažno vse leto\t"),
      QStringLiteral("Slovenj-Gradec.tvr\tSlovenj "
                     "Gradec\t9,0\t1116,3\t20,9\tjulij\t19,2\tjanuar\t-1,7\tjulij\t136,5\tjanuar\t41,"
                     "4\tCfb\tzmerno toplo podnebje, vlažno vse leto, toplo poletje\t"),
      QStringLiteral("Yakutsk.tvr\tYakutsk\t-8,0\t232,8\t56,9\tjulij\t19,9\tdecember\t-37,0\tjulij\t40,"
                     "1\tmarec\t6,3\tDfc\tsnežno podnebje, vlažno vse leto, hladno poletje\t"),
      QStringLiteral("Yangon.tvr\tYangon\t27,7\t2599,9\t5,6\tapril\t30,8\tjanuar\t25,2\tjulij\t579,"
                     "1\tfebruar\t2,5\tAm\ttropsko podnebje, monsunsko\t"),
  };
  // The installed examples folder, which has to hold exactly the fourteen files listed above.
  const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
  const QStringList files = examples.entryList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), expected.size());
  // Run inside the examples folder with bare file names, so the first column of each row is the
  // name exactly as given.
  const ProgramRun run = RunProgram(QStringLiteral(TAVORIN_BINARY),
                                    QStringList{QStringLiteral("--figures")} + files, examples.path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errorLines.isEmpty()) << run.errorLines.join(u'|').toStdString();
  QStringList lines = run.out.split(u'\n');
  // Output ending in a newline leaves an empty last element after the split. takeLast checks that
  // and removes it.
  ASSERT_EQ(lines.takeLast(), QString());  // the last line ends too
  // One header line plus one row per example.
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_TRUE(lines.front().startsWith(QStringLiteral("datoteka\tkraj\tpovprečna letna temperatura (°C)")));
  // The header has as many tabs as a row, so the columns line up.
  EXPECT_EQ(lines.front().count(u'\t'), expected.front().count(u'\t'));
  for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 1], expected[i]);
}

// Beside a folder export the same table goes to figures.tsv; a chart that cannot be read is
// told and left out of both.
TEST_F(ExportCommand, FiguresBesideAFolderExport) {
  // Caption "Kraj", preset 3, then twelve temperatures with February empty, then twelve
  // precipitation values. Their sum is 10+20+30+40+300+900+1334+900+300+200+40+10 = 4084, the
  // 4084,0 expected below.
  WriteChart(QStringLiteral("k.tvr"),
             "Kraj\r\n3\r\n20\r\n\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n"
             "10\r\n20\r\n30\r\n40\r\n300\r\n900\r\n1334,0\r\n900\r\n300\r\n200\r\n40\r\n10\r\n");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("out")));
  // The options are mixed: --figures comes after the folder, and both charts come last.
  const ProgramRun run =
      Tavorin({QStringLiteral("--export"), QStringLiteral("out/"), QStringLiteral("--figures"),
               QStringLiteral("k.tvr"), QStringLiteral("missing.tvr")});
  EXPECT_EQ(run.exitCode, 1);
  // Two lines are expected on standard error, one of them for missing.tvr.
  ASSERT_EQ(run.errorLines.size(), 2) << run.errorLines.join(u'|').toStdString();
  // Beside a folder export the table goes to the file only, never to standard output.
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("out/k.png"))));
  QFile table(Path(QStringLiteral("out/figures.tsv")));
  ASSERT_TRUE(table.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(table.readAll()).split(u'\n');
  // Header, the one readable chart's row, and the empty element after the final newline.
  // missing.tvr has no row.
  ASSERT_EQ(lines.size(), 3);
  // February's empty cell: no temperature figure, no type; July beyond the top of preset 3.
  EXPECT_EQ(lines[1],
            QStringLiteral("k.tvr\tKraj\t—\t4084,0\t—\t—\t—\t—\t—\tjulij\t1334,0\tjanuar\t10,0\t—\t—\t"
                           "Zunaj osi: nad vrhom jul 1334,0 mm. Vseh ne zajame nobena nastavitev."));
}

// --help and --version both succeed and print to standard output.
TEST_F(ExportCommand, HelpAndVersion) {
  const ProgramRun help = Tavorin({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("--export"))) << help.out;
  EXPECT_TRUE(help.out.contains(QStringLiteral("--height"))) << help.out;
  const ProgramRun version = Tavorin({QStringLiteral("--version")});
  EXPECT_EQ(version.exitCode, 0);
  // The version line starts with the program's name and a space.
  EXPECT_TRUE(version.out.startsWith(QStringLiteral("tavorin "))) << version.out;
}

// ---- worksheet -------------------------------------------------------------------------

// A word of a PDF page as poppler reads it back, in points from the page's top-left corner.
struct PageWord {
  // The word's text, with &amp; already turned back into &.
  QString text;
  // These are pdftotext's xMin, yMin, xMax and yMax, in points with y growing downwards.
  double x0, y0, x1, y1;
};

// Runs pdftotext -bbox, which writes to stdout because of "-". Words are grouped by page, in the
// order pdftotext lists them. A failed run gives an expectation failure and whatever pages were
// parsed.
std::vector<std::vector<PageWord>> PageWords(const QString& pdf, const QString& folder) {
  const ProgramRun run =
      RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, folder);
  EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  std::vector<std::vector<PageWord>> pages;
  // Built once. The five captures are the four coordinates followed by the word's text.
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (const QString& line : run.out.split(u'\n')) {
    // Each "<page " line opens a new page, so words before the first one are dropped.
    if (line.contains(QStringLiteral("<page "))) pages.emplace_back();
    const QRegularExpressionMatch m = word.match(line);
    if (m.hasMatch() && !pages.empty()) {
      // Only &amp; is unescaped; the words these tests look for contain no other entities.
      pages.back().push_back({m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                              m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                              m.captured(4).toDouble()});
    }
  }
  return pages;
}

// One worksheet layout: charts per page and whether letters stand in for captions.
struct WorksheetCase {
  const char* name;
  int perPage;
  bool letters;
};

// Parametrised by WorksheetCase.
class Worksheets : public ExportCommand, public ::testing::WithParamInterface<WorksheetCase> {};

// Places the fourteen examples on A4 pages and finds each chart by its "mm" label. The test then
// checks the chart's cell, its true size, and its caption or letter, and with letters the key page
// at the end.
TEST_P(Worksheets, TheExamplesAtTrueSizeInAGridWithTheirCaptionsOrLettersAndTheKey) {
  const WorksheetCase& c = GetParam();
  // A CSS pixel is 1/96 inch and a PDF point is 1/72 inch, so a pixel is 0.75 points.
  constexpr double kPointsPerPixel = 72.0 / 96;
  // The A4 page in points.
  constexpr double kA4Width = 595.28, kA4Height = 841.89;
  const QStringList charts =
      QDir(QStringLiteral(TAVORIN_EXAMPLES)).entryList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name);
  ASSERT_EQ(charts.size(), 14);
  // The worksheet and per-page options come first; the chart paths are added in the loop below.
  QStringList arguments{QStringLiteral("--worksheet"), Path(QStringLiteral("list.pdf")),
                        QStringLiteral("--per-page"), QString::number(c.perPage)};
  if (c.letters) arguments << QStringLiteral("--letters");
  QStringList captions;
  for (const QString& chart : charts) {
    arguments << QStringLiteral(TAVORIN_EXAMPLES "/") + chart;
    ChartState state;
    // Each caption is read in this process for comparison, so the test holds no copy of the
    // examples' captions.
    ASSERT_TRUE(LoadChartFile(arguments.back(), state));
    captions << state.caption;
  }
  const ProgramRun run = Tavorin(arguments);
  ASSERT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  const std::vector<std::vector<PageWord>> pages = PageWords(Path(QStringLiteral("list.pdf")), m_dir.path());
  // Rounds up. 14 charts give 4 pages at 4 a page, 3 at 6 and 7 at 2.
  const int chartPages = int((charts.size() + c.perPage - 1) / c.perPage);
  // With letters, one page of key follows the charts.
  ASSERT_EQ(int(pages.size()), chartPages + (c.letters ? 1 : 0));

  // Two charts a page take one column, 4 and 6 take two. That gives 2, 2 and 3 rows.
  const int columns = c.perPage == 2 ? 1 : 2;
  for (int p = 0; p < chartPages; ++p) {
    // Each chart by its unit "mm", at the chart's x 2, y 7.
    std::vector<PageWord> units;
    // Exactly one "mm" is expected per chart on a page.
    for (const PageWord& w : pages[std::size_t(p)]) {
      if (w.text == u"mm") units.push_back(w);
    }
    // The last page holds the rest. At 4 a page, page 4 has 14 - 12 = 2 charts.
    const int expected = std::min<int>(c.perPage, int(charts.size()) - p * c.perPage);
    ASSERT_EQ(int(units.size()), expected) << "page " << p + 1;
    // Words more than one point apart in height are ordered top to bottom, otherwise left to
    // right, so the units come row by row.
    std::sort(units.begin(), units.end(), [](const PageWord& a, const PageWord& b) {
      return std::abs(a.y0 - b.y0) > 1 ? a.y0 < b.y0 : a.x0 < b.x0;
    });
    for (int i = 0; i < expected; ++i) {
      const PageWord& unit = units[std::size_t(i)];
      // The chart's frame is found from the unit's box, 2 pixels to the left of it and 8 above it.
      const double left = unit.x0 - 2 * kPointsPerPixel, top = unit.y0 - 8 * kPointsPerPixel;
      // In its place of the grid, row by row, and at true size: "°C" 222 pixels to the right.
      const double cellWidth = kA4Width / columns, cellHeight = kA4Height / (c.perPage / columns);
      // The chart's centre has to lie at its cell's centre. At 4 a page chart 1 is in column 1, so
      // its centre is at 297.64 × 1.5 ≈ 446.5 points.
      EXPECT_NEAR(left + ChartImageWidth * kPointsPerPixel / 2, cellWidth * (i % columns + 0.5), 1)
          << p << " " << i;
      // The vertical check allows 2 points, the horizontal one 1.
      EXPECT_NEAR(top + DefaultChartImageHeight * kPointsPerPixel / 2, cellHeight * (i / columns + 0.5), 2)
          << p << " " << i;
      bool degrees = false;
      QStringList caption;
      for (const PageWord& w : pages[std::size_t(p)]) {
        // A "°C" on the unit's baseline exactly 222 pixels (166.5 points) to its right shows the
        // chart is drawn at true size, not scaled to the cell.
        if (w.text == u"°C" && std::abs(w.y0 - unit.y0) < 0.5)
          degrees = degrees || std::abs(w.x0 - unit.x0 - 222 * kPointsPerPixel) < 0.5;
        // The caption's row, under the initials, within the chart's width.
        if (w.y0 > top + (NameY - 2) * kPointsPerPixel && w.y1 < top + (NameY + 18) * kPointsPerPixel &&
            w.x0 > left && w.x1 < left + ChartImageWidth * kPointsPerPixel)
          caption << w.text;
      }
      EXPECT_TRUE(degrees) << "page " << p + 1 << " chart " << i;
      // The chart's index among the files. Letters and captions follow the order of the arguments.
      const int index = p * c.perPage + i;
      EXPECT_EQ(caption.join(u' '), c.letters ? WorksheetLetter(index) : captions[index]) << "page " << p + 1;
    }
  }
  // Without letters the worksheet has no key page to check.
  if (!c.letters) return;
  // The key: each letter beside its place, in the order of the files.
  const std::vector<PageWord>& key = pages.back();
  // Each letter is looked up on the key page, and the words on its line to the right of it have to
  // spell the caption.
  for (int i = 0; i < captions.size(); ++i) {
    const auto letter =
        std::find_if(key.begin(), key.end(), [&](const PageWord& w) { return w.text == WorksheetLetter(i); });
    ASSERT_NE(letter, key.end()) << i;
    QStringList line;
    for (const PageWord& w : key) {
      // Words whose top lies within a point of the letter's and which start after its right edge
      // form the letter's line.
      if (std::abs(w.y0 - letter->y0) < 1 && w.x0 > letter->x1) line << w.text;
    }
    EXPECT_EQ(line.join(u' '), captions[i]);
  }
}

// The layouts cover 4 and 6 a page with and without letters, and 2 a page with letters.
INSTANTIATE_TEST_SUITE_P(Layouts, Worksheets,
                         ::testing::Values(WorksheetCase{"FourAPage", 4, false},
                                           WorksheetCase{"FourAPageLetters", 4, true},
                                           WorksheetCase{"SixAPage", 6, false},
                                           WorksheetCase{"SixAPageLetters", 6, true},
                                           WorksheetCase{"TwoAPageLetters", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file and an unreadable one are reported, the two good charts are still placed, and
// letters go only to charts that were placed.
TEST_F(ExportCommand, AWorksheetTellsAChartThatFailsAndPlacesTheOthers) {
  // This chart uses bare \n line ends; its 1e400 overflows a double.
  const QString bad = WriteChart(QStringLiteral("bad.tvr"), "Bad\n1\n1e400\n");
  const ProgramRun run =
      Tavorin({QStringLiteral("--worksheet"), Path(QStringLiteral("list.pdf")), QStringLiteral("--letters"),
               Golden("ljubljana"), Path(QStringLiteral("missing.tvr")), bad, Golden("preset3_mixed")});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.errorLines.size(), 2) << run.errorLines.join(u'\n');
  // The lines come in the order of the inputs: the missing file first, then the bad one.
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("missing.tvr")));
  EXPECT_TRUE(run.errorLines[1].contains(QStringLiteral("bad.tvr")));
  const std::vector<std::vector<PageWord>> pages = PageWords(Path(QStringLiteral("list.pdf")), m_dir.path());
  // One page with the two charts, and one with the letters' key.
  ASSERT_EQ(pages.size(), std::size_t{2});
  const auto count = [&](const QString& text) {
    return std::count_if(pages[0].begin(), pages[0].end(), [&](const PageWord& w) { return w.text == text; });
  };
  EXPECT_EQ(count(QStringLiteral("mm")), 2);
  // With 1e400 in its third line, bad.tvr gets no letter, so B appears once. It is preset3_mixed's
  // letter.
  EXPECT_EQ(count(QStringLiteral("B")), 1);  // the two charts placed are A and B
}

// The lines of a page as poppler reads them: its words on the same baseline, left to right,
// one blank between them.
struct PageLine {
  // Index into the pages given to PageLines.
  int page;
  // The line's baseline: the bottom edge of its first word.
  double y;
  QString text;
};

// Builds lines from firstPage on, skipping the chart pages that come before the answers.
std::vector<PageLine> PageLines(const std::vector<std::vector<PageWord>>& pages, std::size_t firstPage) {
  std::vector<PageLine> lines;
  for (std::size_t p = firstPage; p < pages.size(); ++p) {
    // A copy, so sorting leaves the pages as they were parsed.
    std::vector<PageWord> words = pages[p];
    // Ordered by the bottom edge, so words of different heights on one baseline stay together.
    std::sort(words.begin(), words.end(), [](const PageWord& a, const PageWord& b) {
      return std::abs(a.y1 - b.y1) > 1 ? a.y1 < b.y1 : a.x0 < b.x0;
    });
    for (std::size_t i = 0; i < words.size(); ++i) {
      // A word whose bottom is more than a point from the previous word's starts a new line;
      // otherwise it joins the line after a single space.
      if (i == 0 || std::abs(words[i].y1 - words[i - 1].y1) > 1)
        lines.push_back({int(p), words[i].y1, words[i].text});
      else
        lines.back().text += u' ' + words[i].text;
    }
  }
  return lines;
}

// The numbers each chart of a page has inside its frame (its axes' labels, sorted), chart by
// chart in the order of the page: found by the unit "mm" at the chart's x 2, y 7.
std::vector<QStringList> ChartNumbers(const std::vector<PageWord>& page) {
  // The same pixel-to-point factor as in the worksheet test.
  constexpr double kPointsPerPixel = 72.0 / 96;
  std::vector<PageWord> units;
  for (const PageWord& w : page)
    if (w.text == u"mm") units.push_back(w);
  std::sort(units.begin(), units.end(), [](const PageWord& a, const PageWord& b) {
    return std::abs(a.y0 - b.y0) > 1 ? a.y0 < b.y0 : a.x0 < b.x0;
  });
  // Only whole integers, possibly negative, count as axis labels. "mm", "°C" and the caption's
  // words are left out.
  static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
  std::vector<QStringList> charts;
  for (const PageWord& unit : units) {
    // The frame is derived from the unit's position, as in the worksheet test.
    const double left = unit.x0 - 2 * kPointsPerPixel, top = unit.y0 - 8 * kPointsPerPixel;
    QStringList numbers;
    for (const PageWord& w : page) {
      // Words fully inside the chart's default-size frame are collected.
      if (w.x0 >= left && w.x1 <= left + ChartImageWidth * kPointsPerPixel && w.y0 >= top &&
          w.y1 <= top + DefaultChartImageHeight * kPointsPerPixel && number.match(w.text).hasMatch())
        numbers << w.text;
    }
    // The sort is by string, not by value, so two charts compare equal exactly when they show the
    // same labels.
    numbers.sort();
    charts.push_back(numbers);
  }
  return charts;
}

// The parameter says whether --letters is given.
class WorksheetAnswers : public ExportCommand, public ::testing::WithParamInterface<bool> {};

// The answer pages after the charts: each chart's letter (with letters) and place, its type
// and its figures as the window's panel words them, a chart's block on one page, no key besides.
TEST_P(WorksheetAnswers, EachPlaceItsTypeAndItsFiguresAfterTheCharts) {
  // With letters, each block's first line starts with the chart's letter before the place.
  const bool letters = GetParam();
  const QStringList charts =
      QDir(QStringLiteral(TAVORIN_EXAMPLES)).entryList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name);
  ASSERT_EQ(charts.size(), 14);
  QStringList arguments{QStringLiteral("--worksheet"), Path(QStringLiteral("list.pdf")),
                        QStringLiteral("--answers")};
  if (letters) arguments << QStringLiteral("--letters");
  std::vector<ChartState> states;
  for (const QString& chart : charts) {
    arguments << QStringLiteral(TAVORIN_EXAMPLES "/") + chart;
    states.emplace_back();
    ASSERT_TRUE(LoadChartFile(arguments.back(), states.back()));
  }
  const ProgramRun run = Tavorin(arguments);
  ASSERT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines.isEmpty()) << run.errorLines.join(u'\n');
  const std::vector<std::vector<PageWord>> pages = PageWords(Path(QStringLiteral("list.pdf")), m_dir.path());
  // Pages holding charts at the default count per page; the answer pages follow them.
  const std::size_t chartPages = (14 + DefaultWorksheetPerPage - 1) / DefaultWorksheetPerPage;
  // Fourteen blocks take more than one page.
  ASSERT_GT(pages.size(), chartPages + 1);
  // Lines are taken from the first page after the charts, so chart labels are not counted.
  const std::vector<PageLine> lines = PageLines(pages, chartPages);
  // A heading, then six lines for each of the 14 charts: 85 lines.
  ASSERT_EQ(lines.size(), std::size_t(1 + 6 * 14));
  EXPECT_EQ(lines[0].text, QStringLiteral("Rešitve: kraji, podnebni tipi in letni podatki"));
  // Published types of the examples' places, as the lesson's key gives them.
  const QHash<QString, QString> published{{QStringLiteral("Ljubljana"), QStringLiteral("Cfb")},
                                          {QStringLiteral("Manaus"), QStringLiteral("Am")},
                                          {QStringLiteral("Cairo"), QStringLiteral("BWh")},
                                          {QStringLiteral("Yakutsk"), QStringLiteral("Dfc")},
                                          {QStringLiteral("Kredarica"), QStringLiteral("ET")},
                                          {QStringLiteral("Singapore"), QStringLiteral("Af")}};
  int typesChecked = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    // The answers have to equal the lesson's own figures, computed in this process from the same
    // chart.
    const LessonFigures figures = ComputeFigures(states[i]);
    const std::vector<FigureLine> f = FigureLines(figures);
    // figure(n) is the panel's wording of figure n: label, ": " and value.
    const auto figure = [&](std::size_t n) { return f[n].label + QStringLiteral(": ") + f[n].value; };
    const QString place = states[i].caption;
    // The expected order pairs figures 0 and 1, 2 and 5, and 3 and 6, then figure 4 alone.
    const QStringList expected{
        letters ? WorksheetLetter(int(i)) + u' ' + place : place,
        QStringLiteral("Podnebni tip: ") + TypeCode(figures) + QStringLiteral(" – ") + TypeMeaning(figures),
        figure(0) + u' ' + figure(1),
        figure(2) + u' ' + figure(5),
        figure(3) + u' ' + figure(6),
        figure(4)};
    const std::size_t at = 1 + 6 * i;
    for (int n = 0; n < 6; ++n) {
      EXPECT_EQ(lines[at + std::size_t(n)].text, expected[n]) << place.toStdString();
      // All six lines have to sit on the same page as the first, so no block is split between
      // pages.
      EXPECT_EQ(lines[at + std::size_t(n)].page, lines[at].page) << place.toStdString() << " split";
    }
    // Where the test's table knows the place, the type code given has to be the published one.
    if (const auto type = published.constFind(place); type != published.cend()) {
      EXPECT_TRUE(lines[at + 1].text.startsWith(QStringLiteral("Podnebni tip: ") + *type + u' '))
          << lines[at + 1].text.toStdString();
      ++typesChecked;
    }
  }
  // Every place in the table was found among the examples.
  EXPECT_EQ(typesChecked, published.size());
}

// Instance names are "Letters" and "Places".
INSTANTIATE_TEST_SUITE_P(Captions, WorksheetAnswers, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Letters" : "Places"); });

// A chart with no caption and only one value still gets an answer block of dashes, and the
// Ljubljana block after it is complete.
TEST_F(ExportCommand, AnAnswerWithoutAllCellsSaysSoAndTheOthersStayWhole) {
  // An empty caption line, preset 1 and one value.
  const QString part = WriteChart(QStringLiteral("del.tvr"), "\r\n1\r\n5\r\n");
  const ProgramRun run = Tavorin({QStringLiteral("--worksheet"), Path(QStringLiteral("list.pdf")),
                                  QStringLiteral("--answers"), part, Golden("ljubljana")});
  ASSERT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
  const std::vector<std::vector<PageWord>> pages = PageWords(Path(QStringLiteral("list.pdf")), m_dir.path());
  // One chart page, then one answer page.
  ASSERT_EQ(pages.size(), std::size_t{2});
  const std::vector<PageLine> lines = PageLines(pages, 1);
  // Heading plus two six-line blocks.
  ASSERT_EQ(lines.size(), std::size_t(1 + 6 * 2));
  // No caption: the file's name is the place.
  EXPECT_EQ(lines[1].text, QStringLiteral("del"));
  // With cells missing, the type and the figures are shown as —.
  EXPECT_EQ(lines[2].text, QStringLiteral("Podnebni tip: —"));
  EXPECT_EQ(lines[3].text, QStringLiteral("Povprečna letna temperatura: — Letna količina padavin: —"));
  EXPECT_TRUE(lines[8].text.startsWith(QStringLiteral("Podnebni tip: Cfb – ")))
      << lines[8].text.toStdString();
}

// One run of the shared-scale test.
struct SameScaleCase {
  const char* name;
  // Golden chart names; "vroce" stands for the chart the test writes itself.
  QStringList charts;  // golden charts
  // Presets are numbered from 1.
  int preset;          // of every chart with --same-scale
  // Charts that lie outside the axes even in the chosen preset, named without .tvr.
  QStringList unheld;  // told
  friend void PrintTo(const SameScaleCase& c, std::ostream* out) { *out << c.name; }
};

// Parametrised by SameScaleCase.
class WorksheetSameScale : public ExportCommand, public ::testing::WithParamInterface<SameScaleCase> {
 protected:
  // The axes' numbers of each preset, from the golden empty charts on a worksheet of their own.
  std::vector<QStringList> PresetNumbers() const {
    // The three empty golden charts, one per preset, on a worksheet of their own.
    QStringList arguments{QStringLiteral("--worksheet"), Path(QStringLiteral("presets.pdf"))};
    for (const char* name : {"empty_preset1", "empty_preset2", "empty_preset3"}) arguments << Golden(name);
    EXPECT_EQ(Tavorin(arguments).exitCode, 0);
    const auto pages = PageWords(Path(QStringLiteral("presets.pdf")), m_dir.path());
    // An empty result makes the caller's size check fail rather than index past the end.
    return pages.empty() ? std::vector<QStringList>{} : ChartNumbers(pages[0]);
  }
};

// With --same-scale every chart is drawn in the first preset that holds all of them, read back
// by the numbers of its axes; without it each keeps its own.
TEST_P(WorksheetSameScale, EveryChartInThePresetThatHoldsThemAll) {
  // The shared preset is checked twice, through the library call a dialog would make and through
  // the command line, and the charts' axes are compared with and without --same-scale.
  const SameScaleCase& c = GetParam();
  // Caption "Vroče", preset 3 and one value, 90.
  WriteChart(QStringLiteral("vroce.tvr"), "Vroče\r\n3\r\n90\r\n");
  QStringList files;
  for (const QString& chart : c.charts)
    files << (chart == u"vroce" ? Path(QStringLiteral("vroce.tvr")) : Golden(chart.toLatin1().constData()));
  const std::vector<QStringList> presets = PresetNumbers();
  ASSERT_EQ(presets.size(), std::size_t{3});
  // Presets 1 and 3 must show different labels, or the comparison below could not tell which
  // preset a chart used.
  ASSERT_NE(presets[0], presets[2]);

  // The API a dialog calls.
  const Worksheet worksheet = LoadWorksheet(files);
  // Every file loads, so the indices of worksheet.charts match those of files.
  ASSERT_EQ(worksheet.charts.size(), std::size_t(files.size()));
  const SharedScale shared = SharedWorksheetScale(worksheet);
  EXPECT_EQ(shared.preset, c.preset);
  QStringList unheld;
  // Unheld charts are named by their full path.
  for (const QString& chart : c.unheld) unheld << Path(chart + QStringLiteral(".tvr"));
  EXPECT_EQ(shared.unheld, unheld);

  // The same files are run with --same-scale and without it.
  for (const bool same : {true, false}) {
    QStringList arguments{QStringLiteral("--worksheet"), Path(QStringLiteral("list.pdf")),
                          QStringLiteral("--per-page"), QStringLiteral("6")};
    if (same) arguments << QStringLiteral("--same-scale");
    const ProgramRun run = Tavorin(arguments + files);
    EXPECT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n');
    QStringList told;
    for (const QString& line : run.errorLines) told << line;
    QStringList expected;
    // Only with --same-scale is each unheld chart reported, one line each, quoting its path.
    if (same)
      for (const QString& file : unheld)
        expected
            << QStringLiteral(
                   "tavorin: vrednosti tavorina »%1« ležijo zunaj osi tudi v »Svet - ekstremne razmere«.")
                   .arg(file);
    // A run with --same-scale and no unheld charts, or one without it, prints nothing.
    EXPECT_EQ(told, expected) << same;
    const auto pages = PageWords(Path(QStringLiteral("list.pdf")), m_dir.path());
    // Up to four charts at 6 a page fit on one page.
    ASSERT_EQ(pages.size(), std::size_t{1});
    const std::vector<QStringList> numbers = ChartNumbers(pages[0]);
    ASSERT_EQ(numbers.size(), std::size_t(files.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const ChartState& state = worksheet.charts[i].state;
      // Without --same-scale a chart keeps its own preset, taken from the state loaded in this
      // process.
      const int own = state.ScaleMode;
      // Presets are numbered from 1 and indexed from 0.
      EXPECT_EQ(numbers[i], presets[std::size_t((same ? c.preset : own) - 1)])
          << c.charts[qsizetype(i)].toStdString() << (same ? " with" : " without") << " --same-scale";
    }
  }
}

// The cases take presets 1, 2, 3, and 3 again when even that preset leaves vroce's 90 outside the
// axes.
INSTANTIATE_TEST_SUITE_P(
    Charts, WorksheetSameScale,
    ::testing::Values(
        SameScaleCase{
            "AllHeldByTheFirst", {QStringLiteral("temps_20_10"), QStringLiteral("jan_prec_100")}, 1, {}},
        // Ljubljana's -0,3 °C lies below the first preset's bottom.
        SameScaleCase{
            "TheSecondHoldsTheColdOne", {QStringLiteral("temps_20_10"), QStringLiteral("ljubljana")}, 2, {}},
        SameScaleCase{
            "TheWorldsForALargerOne",
            {QStringLiteral("ljubljana"), QStringLiteral("preset2_minus10"), QStringLiteral("preset3_mixed")},
            3,
            {}},
        SameScaleCase{"NoneHoldsAllTheWidestIsTaken",
                      {QStringLiteral("ljubljana"), QStringLiteral("vroce")},
                      3,
                      {QStringLiteral("vroce")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WorksheetOptionCase {
  const char* name;
  // %OUT% is also replaced, with the path "out" in the test folder.
  QStringList arguments;  // %PDF% the worksheet, %GOOD% and %OTHER% two charts
  int exitCode;
  // The start of the one refusal line, after "tavorin: ".
  QString told;  // in the one line of a refusal; empty for a worksheet made
  // Counted only for a worksheet that was made.
  int pages;     // of the worksheet made
  friend void PrintTo(const WorksheetOptionCase& c, std::ostream* out) { *out << c.name; }
};

// Parametrised by WorksheetOptionCase.
class WorksheetOptions : public ExportCommand, public ::testing::WithParamInterface<WorksheetOptionCase> {};

// The worksheet's options, where they go and what they take: a refusal is one line and
// writes nothing.
TEST_P(WorksheetOptions, AreTakenOrRefusedInOneLine) {
  const WorksheetOptionCase& c = GetParam();
  const QString pdf = Path(QStringLiteral("list.pdf"));
  QStringList arguments;
  // Placeholders may appear inside an argument, as in --worksheet=%PDF% or %OUT%.png.
  for (QString argument : c.arguments) {
    argument.replace(QStringLiteral("%PDF%"), pdf)
        .replace(QStringLiteral("%OUT%"), Path(QStringLiteral("out")));
    argument.replace(QStringLiteral("%GOOD%"), Golden("ljubljana"))
        .replace(QStringLiteral("%OTHER%"), Golden("preset3_mixed"));
    arguments << argument;
  }
  const ProgramRun run = Tavorin(arguments);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.errorLines.join(u'\n');
  // Without a refusal the run prints nothing and the PDF has the expected number of pages.
  if (c.told.isEmpty()) {
    EXPECT_TRUE(run.errorLines.isEmpty()) << run.errorLines.join(u'\n');
    EXPECT_EQ(int(PageWords(pdf, m_dir.path()).size()), c.pages);
    return;
  }
  // At least one line is required before its first line is read.
  ASSERT_GE(run.errorLines.size(), 1);
  EXPECT_TRUE(run.errorLines[0].startsWith(QStringLiteral("tavorin: ") + c.told)) << run.errorLines[0];
  // Qt's refusal of a value adds the usage line; the program's own are one line.
  EXPECT_EQ(run.errorLines.size(), run.errorLines[0].contains(QStringLiteral("ne sprejme vrednosti")) ? 2 : 1)
      << run.errorLines.join(u'\n');
  // After a refusal neither the worksheet nor out.png exists.
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.png"))));
}

// Two charts with answers take a chart page and an answer page. Letters with answers take the same
// 2, so the answers replace the key. Three charts at 2 a page plus the answers make 3.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WorksheetOptions,
    ::testing::Values(
        WorksheetOptionCase{
            "Answers",
            {QStringLiteral("--worksheet"), QStringLiteral("%PDF%"), QStringLiteral("--answers"),
             QStringLiteral("%GOOD%"), QStringLiteral("%OTHER%")},
            0,
            {},
            2},
        WorksheetOptionCase{
            "AnswersInsteadOfTheKey",
            {QStringLiteral("--worksheet=%PDF%"), QStringLiteral("--letters"), QStringLiteral("--answers"),
             QStringLiteral("%GOOD%"), QStringLiteral("%OTHER%")},
            0,
            {},
            2},
        WorksheetOptionCase{"SameScale",
                            {QStringLiteral("--same-scale"), QStringLiteral("--worksheet"),
                             QStringLiteral("%PDF%"), QStringLiteral("%GOOD%"), QStringLiteral("%OTHER%")},
                            0,
                            {},
                            1},
        WorksheetOptionCase{"AllOfThemAfterTheFiles",
                            {QStringLiteral("%GOOD%"), QStringLiteral("%OTHER%"), QStringLiteral("%GOOD%"),
                             QStringLiteral("--worksheet"), QStringLiteral("%PDF%"),
                             QStringLiteral("--per-page"), QStringLiteral("2"), QStringLiteral("--letters"),
                             QStringLiteral("--same-scale"), QStringLiteral("--answers")},
                            0,
                            {},
                            3},
        WorksheetOptionCase{"AnswersWithAValue",
                            {QStringLiteral("--worksheet"), QStringLiteral("%PDF%"),
                             QStringLiteral("--answers=da"), QStringLiteral("%GOOD%")},
                            2,
                            QStringLiteral("Možnost »--answers« ne sprejme vrednosti."),
                            0},
        WorksheetOptionCase{"SameScaleWithAValue",
                            {QStringLiteral("--worksheet"), QStringLiteral("%PDF%"),
                             QStringLiteral("--same-scale=3"), QStringLiteral("%GOOD%")},
                            2,
                            QStringLiteral("Možnost »--same-scale« ne sprejme vrednosti."),
                            0},
        WorksheetOptionCase{"AnswersIntoAPicture",
                            {QStringLiteral("--worksheet"), QStringLiteral("%OUT%.png"),
                             QStringLiteral("--answers"), QStringLiteral("%GOOD%")},
                            2,
                            QStringLiteral("delovni list gre v datoteko .pdf"),
                            0},
        WorksheetOptionCase{
            "SameScaleThreeAPage",
            {QStringLiteral("--worksheet"), QStringLiteral("%PDF%"), QStringLiteral("--same-scale"),
             QStringLiteral("--per-page"), QStringLiteral("3"), QStringLiteral("%GOOD%")},
            2,
            QStringLiteral("tavorinov na stran »3« ni 2, 4 ali 6."),
            0},
        WorksheetOptionCase{
            "AnswersWithoutCharts",
            {QStringLiteral("--worksheet"), QStringLiteral("%PDF%"), QStringLiteral("--answers")},
            2,
            QStringLiteral("manjka datoteka .tvr."),
            0},
        WorksheetOptionCase{"AnswersWithAnExport",
                            {QStringLiteral("--export"), QStringLiteral("%OUT%.png"),
                             QStringLiteral("--answers"), QStringLiteral("%GOOD%")},
                            2,
                            QStringLiteral("--answers velja le za delovni list: --worksheet LIST.pdf."),
                            0},
        WorksheetOptionCase{
            "SameScaleWithTheFigures",
            {QStringLiteral("--figures"), QStringLiteral("--same-scale"), QStringLiteral("%GOOD%")},
            2,
            QStringLiteral("--same-scale velja le za delovni list: --worksheet LIST.pdf."),
            0},
        WorksheetOptionCase{"LettersWithAnExport",
                            {QStringLiteral("--export"), QStringLiteral("%OUT%.png"),
                             QStringLiteral("--letters"), QStringLiteral("%GOOD%")},
                            2,
                            QStringLiteral("--letters velja le za delovni list: --worksheet LIST.pdf."),
                            0},
        WorksheetOptionCase{"PerPageAlone",
                            {QStringLiteral("--per-page"), QStringLiteral("2"), QStringLiteral("%GOOD%")},
                            2,
                            QStringLiteral("--per-page velja le za delovni list: --worksheet LIST.pdf."),
                            0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each worksheet option is named in --help.
TEST_F(ExportCommand, TheHelpNamesTheWorksheetsOptions) {
  const ProgramRun help = Tavorin({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--worksheet", "--per-page", "--letters", "--same-scale", "--answers"})
    EXPECT_TRUE(help.out.contains(QLatin1StringView(option))) << option;
  // The two flags appear together in the usage text, in this order.
  EXPECT_TRUE(help.out.contains(QStringLiteral("[--same-scale] [--answers]"))) << help.out.toStdString();
}

// ---- outputs that are inputs, broken outputs, giant charts -------------------------------

struct InputOutputCase {
  // Shown in gtest's output through PrintTo.
  const char* name;
  QStringList charts;     // made in the folder, each a copy of the example chart
  // Written the same way as in ClashCase.
  QStringList links;      // "name>target": symlinks; "name=target": hard links
  QStringList arguments;  // names in the folder
  int exitCode;
  // The input the message quotes. Its contents are compared with the golden chart afterwards.
  QString input;  // the input told, unchanged afterwards
  friend void PrintTo(const InputOutputCase& c, std::ostream* out) { *out << c.name; }
};

// Parametrised by InputOutputCase.
class OutputOverAnInput : public ExportCommand, public ::testing::WithParamInterface<InputOutputCase> {};

// The worksheet and the figures beside a folder export refuse an input under any name, as
// the pictures do: one line, and the input as it was.
TEST_P(OutputOverAnInput, IsRefusedInOneLineAndTheInputStays) {
  // Each case points an output, the worksheet or figures.tsv, at a chart file, through a link or
  // under another spelling. The check is one line quoting the input, and the input's bytes
  // unchanged.
  const InputOutputCase& c = GetParam();
  const QByteArray chart = ReadTestFile(Golden("ljubljana"));
  ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("d")));
  for (const QString& file : c.charts) WriteChart(file, chart);
  for (const QString& link : c.links) {
    const bool symbolic = link.contains(u'>');
    const QStringList parts = link.split(symbolic ? u'>' : u'=');
    // Here the symlink's target is a full path, unlike in ExportClash.
    ASSERT_TRUE(symbolic ? QFile::link(Path(parts[1]), Path(parts[0]))
                         : ::link(QFile::encodeName(Path(parts[1])).constData(),
                                  QFile::encodeName(Path(parts[0])).constData()) == 0);
  }
  const ProgramRun run = Tavorin(c.arguments);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.errorLines.join(u'\n');
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  // The line quotes the input between » and «.
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("vhodno datoteko »%1«").arg(c.input)))
      << run.errorLines[0];
  // Every input starts as a copy of the golden chart, so any write over it shows.
  EXPECT_EQ(ReadTestFile(Path(c.input)), chart) << c.input.toStdString() << " was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputOverAnInput,
    ::testing::Values(InputOutputCase{"AWorksheetThroughASymlink",
                                      {QStringLiteral("d/Ljubljana.tvr")},
                                      {QStringLiteral("d/list.pdf>d/Ljubljana.tvr")},
                                      {QStringLiteral("--worksheet"), QStringLiteral("d/list.pdf"),
                                       QStringLiteral("d/Ljubljana.tvr")},
                                      2,
                                      QStringLiteral("d/Ljubljana.tvr")},
                      InputOutputCase{"AWorksheetThroughAHardLink",
                                      {QStringLiteral("d/Ljubljana.tvr")},
                                      {QStringLiteral("d/list.pdf=d/Ljubljana.tvr")},
                                      {QStringLiteral("--worksheet"), QStringLiteral("d/list.pdf"),
                                       QStringLiteral("d/Ljubljana.tvr")},
                                      2,
                                      QStringLiteral("d/Ljubljana.tvr")},
                      InputOutputCase{"AWorksheetOnTheSameFileSpeltOtherwise",
                                      {QStringLiteral("d/kraj.pdf")},
                                      {},
                                      {QStringLiteral("--worksheet"), QStringLiteral("./d/../d/kraj.pdf"),
                                       QStringLiteral("d/kraj.pdf")},
                                      2,
                                      QStringLiteral("d/kraj.pdf")},
                      InputOutputCase{"FiguresThroughASymlink",
                                      {QStringLiteral("d/Ljubljana.tvr")},
                                      {QStringLiteral("d/figures.tsv>d/Ljubljana.tvr")},
                                      {QStringLiteral("--export"), QStringLiteral("d/"),
                                       QStringLiteral("--figures"), QStringLiteral("d/Ljubljana.tvr")},
                                      1,
                                      QStringLiteral("d/Ljubljana.tvr")},
                      InputOutputCase{"FiguresThroughAHardLink",
                                      {QStringLiteral("d/Ljubljana.tvr")},
                                      {QStringLiteral("d/figures.tsv=d/Ljubljana.tvr")},
                                      {QStringLiteral("--export"), QStringLiteral("d/"),
                                       QStringLiteral("--figures"), QStringLiteral("d/Ljubljana.tvr")},
                                      1,
                                      QStringLiteral("d/Ljubljana.tvr")},
                      InputOutputCase{"FiguresOverTheInputItself",
                                      {QStringLiteral("d/figures.tsv")},
                                      {},
                                      {QStringLiteral("--export"), QStringLiteral("d/"),
                                       QStringLiteral("--figures"), QStringLiteral("d/figures.tsv")},
                                      1,
                                      QStringLiteral("d/figures.tsv")}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the command line with the output, split at spaces.
class StrangersLinkInAClassFolder : public ExportCommand,
                                    public ::testing::WithParamInterface<const char*> {};

// In a sticky class folder that all may write, another user's link named as an output leads
// no command-line writer to the teacher's file it points at.
TEST_P(StrangersLinkInAClassFolder, IsNotFollowed) {
  // The file the planted link points at, and whose bytes have to stay unchanged.
  const QString teachers = Path(QStringLiteral("ocene.tvr"));
  WriteChart(QStringLiteral("ocene.tvr"), "Ocene\r\n");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("razred")));
  // 01777: anyone may create files in the folder, and the sticky bit keeps them from removing each
  // other's.
  ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("razred"))).constData(), 01777), 0);
  const QStringList arguments = QString::fromLatin1(GetParam()).split(u' ');
  // A folder output gets its link at figures.tsv inside that folder; a file output gets its link
  // under the file's own name.
  const QString planted =
      Path(arguments[1].endsWith(u'/') ? arguments[1] + QStringLiteral("figures.tsv") : arguments[1]);
  ASSERT_TRUE(QFile::link(teachers, planted));
  // A uid standing for another user.
  constexpr uid_t kStranger = 54321;
  // Changing a link's owner needs root, so without it the test is skipped rather than failed.
  if (::lchown(QFile::encodeName(planted).constData(), kStranger, kStranger) != 0)
    GTEST_SKIP() << "only root can plant another user's link";
  const ProgramRun run = Tavorin(arguments + QStringList{Golden("ljubljana")});
  // Only a nonzero code is required; writers differ in which code they use.
  EXPECT_NE(run.exitCode, 0);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  // The message says the link comes from another user.
  EXPECT_TRUE(run.errorLines[0].contains(QStringLiteral("od drugega uporabnika"))) << run.errorLines[0];
  // The teacher's file keeps its original seven bytes.
  EXPECT_EQ(ReadTestFile(teachers), QByteArray("Ocene\r\n"));
}

// One writer each: the worksheet, a single picture, and the figures beside a folder export.
INSTANTIATE_TEST_SUITE_P(Writers, StrangersLinkInAClassFolder,
                         ::testing::Values("--worksheet razred/list.pdf", "--export razred/slika.png",
                                           "--export razred/ --figures"));

struct BrokenOutputCase {
  const char* name;
  // Appended to the script after the chart, so it applies to the program's standard output.
  const char* redirection;
  // The reason expected at the end of the message.
  const char* says;
};

// Parametrised by BrokenOutputCase.
class FiguresOnABrokenOutput : public ExportCommand,
                               public ::testing::WithParamInterface<BrokenOutputCase> {};

// A table that cannot reach standard output is a failure, said in one line.
TEST_P(FiguresOnABrokenOutput, FailsWithOneLine) {
  const ProgramRun run = Script(QStringLiteral("exec \"$T\" --figures %1 %2")
                                    .arg(Golden("ljubljana"), QLatin1StringView(GetParam().redirection)));
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  // The whole line is fixed: the program's prefix, its text for a table that cannot be printed,
  // and the reason.
  EXPECT_EQ(run.errorLines[0], QStringLiteral("tavorin: letnih podatkov ni mogoče izpisati: %1.")
                                   .arg(QString::fromUtf8(GetParam().says)));
}

// Writing to /dev/full fails with no space on the device; >&- starts the program with standard
// output closed.
INSTANTIATE_TEST_SUITE_P(Cases, FiguresOnABrokenOutput,
                         ::testing::Values(BrokenOutputCase{"AFullDisk", "> /dev/full", "disk je poln"},
                                           BrokenOutputCase{"AClosedOutput", ">&-", "izhod je zaprt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter adds --export dolg.png, or nothing.
class FiguresStopped : public ExportCommand, public ::testing::WithParamInterface<const char*> {};

// SIGTERM while the table is being written ends the run as SIGTERM does, never as a success.
TEST_P(FiguresStopped, DuringTheTablesWriteEndsAsTheSignalWould) {
  // A 4 MB caption makes the table far larger than a pipe's buffer, so the write blocks.
  QByteArray chart(4'000'000, 'X');
  chart += "\r\n1\r\n5\r\n";
  WriteChart(QStringLiteral("dolg.tvr"), chart);
  // The program writes into the fifo in the background. The script opens the reading end on fd 3
  // and, a second later, while the write is blocked, sends SIGTERM. It then drains the pipe,
  // waits, and prints the status.
  const ProgramRun run =
      Script(QStringLiteral("mkfifo cev; \"$T\" %1 --figures dolg.tvr > cev & pid=$!; exec 3< cev; "
                            "sleep 1; kill -TERM $pid; cat <&3 > /dev/null; wait $pid; echo $?")
                 .arg(QLatin1StringView(GetParam())));
  // 143 is 128 + 15, the status the shell reports for a process ended by SIGTERM.
  EXPECT_EQ(run.out.trimmed(), QStringLiteral("143")) << run.errorLines.join(u'\n');
}

// The table alone, and the table beside a single picture export.
INSTANTIATE_TEST_SUITE_P(Cases, FiguresStopped, ::testing::Values("", "--export dolg.png"));

struct GiantCase {
  const char* name;
  // Each caption is 60,000,000 bytes.
  int charts;  // each with a 60 MB caption, besides the example
  const char* arguments;
};

// Parametrised by GiantCase.
class GiantCaptions : public ExportCommand, public ::testing::WithParamInterface<GiantCase> {};

// Charts with 60 MB captions take seconds, not minutes, and memory within bounds; each is
// done or told in one line naming it, the example chart is always done.
TEST_P(GiantCaptions, AreDoneInBoundedTimeAndMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  // The same giant chart as in ExportMemoryLimit: caption, preset 1 and one value, 5.
  QByteArray chart(60'000'000, 'X');
  chart += "\r\n1\r\n5\r\n";
  QStringList names;
  for (int i = 0; i < GetParam().charts; ++i) {
    names << QStringLiteral("velik%1.tvr").arg(i);
    WriteChart(names.back(), chart);
  }
  // Time covers the whole run, writing the files excluded.
  QElapsedTimer timer;
  timer.start();
  // 3 GB of address space: a run that holds every caption many times over cannot have it.
  const ProgramRun run =
      Script(QStringLiteral("ulimit -v 3000000; exec \"$T\" %1 %2 %3 > out.txt")
                 .arg(QLatin1StringView(GetParam().arguments), names.join(u' '), Golden("ljubljana")));
  // Reading a 60 MB chart alone takes about a second on a shared machine.
  EXPECT_LT(timer.elapsed(), 5'000 + 3'000 * GetParam().charts);
  // No chart is reported twice, and only giant charts may be reported.
  for (const QString& line : run.errorLines) {
    EXPECT_EQ(run.errorLines.count(line), 1);
    EXPECT_TRUE(line.contains(QStringLiteral("velik"))) << line;
  }
  // Any error line means status 1; none means 0.
  EXPECT_EQ(run.exitCode, run.errorLines.isEmpty() ? 0 : 1) << run.errorLines.join(u'\n');
  // At most one line per giant chart, so the golden chart is never among the failures.
  EXPECT_LT(run.errorLines.size(), GetParam().charts + 1);
}

// Giant charts on worksheets with letters and without, and in the figures table, printed or beside
// a folder export.
INSTANTIATE_TEST_SUITE_P(
    Cases, GiantCaptions,
    ::testing::Values(GiantCase{"OneOnAWorksheetWithLetters", 1, "--worksheet list.pdf --letters"},
                      GiantCase{"ThreeOnAWorksheetWithLetters", 3, "--worksheet list.pdf --letters"},
                      GiantCase{"SixOnAWorksheet", 6, "--worksheet list.pdf"},
                      GiantCase{"TwentyInTheFigures", 20, "--figures"},
                      GiantCase{"TwentyInTheFiguresOfAFolder", 20, "--export . --figures"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WorksheetRefusal {
  const char* name;
  std::vector<const char*> arguments;
  // Part of the one line the refusal prints.
  const char* says;
};

// Parametrised by WorksheetRefusal.
class WorksheetRefused : public ExportCommand, public ::testing::WithParamInterface<WorksheetRefusal> {};

TEST_P(WorksheetRefused, SaysWhyAndWritesNothing) {
  QStringList arguments;
  // "GOLDEN" is replaced with the Ljubljana golden chart.
  for (const char* a : GetParam().arguments)
    arguments << QString::fromUtf8(a).replace(QStringLiteral("GOLDEN"), Golden("ljubljana"));
  const ProgramRun run = Tavorin(arguments);
  EXPECT_EQ(run.exitCode, 2);
  ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join(u'\n');
  EXPECT_TRUE(run.errorLines[0].contains(QString::fromUtf8(GetParam().says))) << run.errorLines[0];
  // No file in the test folder has ".pdf" in its name, so a refused worksheet leaves nothing
  // behind.
  EXPECT_TRUE(FolderEntries(m_dir.path()).filter(QStringLiteral(".pdf")).isEmpty());
}

// The cases refuse 3 a page, an output that is not .pdf, and a worksheet without charts.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WorksheetRefused,
    ::testing::Values(
        WorksheetRefusal{"ThreeAPage", {"--worksheet", "l.pdf", "--per-page", "3", "GOLDEN"}, "2, 4 ali 6"},
        WorksheetRefusal{"NotPdf", {"--worksheet", "l.png", "GOLDEN"}, ".pdf"},
        WorksheetRefusal{"NoChart", {"--worksheet", "l.pdf"}, "manjka datoteka"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorin
