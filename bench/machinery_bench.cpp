// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own machinery side by side with Qt's part for the same job, in one run and
// round by round (which side goes first alternates): the two-colour encoder against Qt's
// writers on a 1-bit image, the ordered batch against QtConcurrent on a QThreadPool, and the
// gathered disk flushes against one safe write a picture. Each row is the median of the
// rounds' times and of their ratios (the other side's time over ours).
//
//   tavorin_machinery_bench FOLDER [ROUNDS]      (FOLDER on the disk the export writes to)

#include "base/system_path.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "cli/ordered_batch.h"
#include "pictures/picture_file.h"
#include "pictures/two_colour_image.h"
#include "platform/safe_save.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>
#include <QtConcurrent>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

namespace tavorin {
namespace {

using Step = std::function<void()>;

double Seconds(const Step& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

[[noreturn]] void Fail(const QString& why) {
  std::fprintf(stderr, "tavorin_machinery_bench: %s\n", qPrintable(why));
  std::exit(1);
}

// One row: `prepare` before every timed run, untimed; `times` runs of a side in each timing.
void Pair(const char* name, int rounds, int times, const Step& prepare, const Step& ours, const Step& qts) {
  const auto timed = [&](const Step& side) {
    prepare();
    return Seconds([&] {
             for (int i = 0; i < times; ++i) side();
           }) /
           times;
  };
  timed(ours), timed(qts);  // caches and fonts warmed once
  std::vector<double> a, b, ratios;
  for (int round = 0; round < rounds; ++round) {
    double oursTime = 0, qtsTime = 0;
    if (round % 2 == 0) {
      oursTime = timed(ours);
      qtsTime = timed(qts);
    } else {
      qtsTime = timed(qts);
      oursTime = timed(ours);
    }
    a.push_back(oursTime);
    b.push_back(qtsTime);
    ratios.push_back(qtsTime / oursTime);
  }
  const double ratio = Median(ratios);
  std::printf("%-36s %10.3f %10.3f %7.2f  %s\n", name, Median(a) * 1000, Median(b) * 1000, ratio,
              ratio >= 1.3 ? "ours" : "other");
  std::fflush(stdout);
}

// The picture the export draws, with the density it records.
QImage Drawn(const ChartState& state, int scale) {
  QImage picture;
  DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture, scale);
  const int dotsPerMetre = qRound(ChartDotsPerInch * scale * 1000 / 25.4);
  picture.setDotsPerMeterX(dotsPerMetre);
  picture.setDotsPerMeterY(dotsPerMetre);
  return picture;
}

// Qt's writer on the picture at a bit a pixel; for PNG at zlib level 1, as ours (quality 85:
// Qt maps 100 - quality onto levels 9 to 0).
QByteArray QtMono(const QImage& picture, const char* format) {
  const QImage mono = picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (qstrcmp(format, "png") == 0) writer.setQuality(85);
  if (!writer.write(mono)) Fail(QStringLiteral("Qt's writer failed: ") + writer.errorString());
  return bytes;
}

QByteArray Ours(const QImage& picture, const char* format) {
  const std::optional<QByteArray> bytes =
      qstrcmp(format, "png") == 0 ? EncodeTwoColourPng(picture) : EncodeTwoColourBmp(picture);
  if (!bytes) Fail(QStringLiteral("the two-colour encoder refused the chart"));
  return *bytes;
}

// Both sides' files decode to the drawn pixels and record its density, or the row is void.
void CheckSamePicture(const QImage& picture, const char* format) {
  for (const QByteArray& bytes : {Ours(picture, format), QtMono(picture, format)}) {
    QBuffer buffer;
    buffer.setData(bytes);
    const QImage decoded = QImageReader(&buffer, format).read();
    if (decoded.convertToFormat(QImage::Format_RGB32) != picture.convertToFormat(QImage::Format_RGB32) ||
        decoded.dotsPerMeterX() != picture.dotsPerMeterX() ||
        decoded.dotsPerMeterY() != picture.dotsPerMeterY())
      Fail(QStringLiteral("a %1 file decodes to other pixels or density").arg(QLatin1StringView(format)));
  }
}

void EncoderRows(const ChartState& state, int rounds) {
  struct Case {
    const char* name;
    const char* format;
    int scale;
    int times;
  };
  for (const Case& c : {Case{"picture PNG x1 (draw + encode)", "png", 1, 200},
                        Case{"picture PNG x4 (draw + encode)", "png", 4, 20},
                        Case{"picture PNG x8 (draw + encode)", "png", 8, 5},
                        Case{"picture BMP x1 (draw + encode)", "bmp", 1, 200},
                        Case{"picture BMP x4 (draw + encode)", "bmp", 4, 20}}) {
    CheckSamePicture(Drawn(state, c.scale), c.format);
    Pair(
        c.name, rounds, c.times, [] {}, [&] { (void)Ours(Drawn(state, c.scale), c.format); },
        [&] { (void)QtMono(Drawn(state, c.scale), c.format); });
  }
}

// A folder export of `files` as the export makes it: charts loaded and drawn on a thread a
// core, the pictures written in input order on this one.
class FolderExport {
 public:
  FolderExport(QStringList files, QString out) : m_files(std::move(files)), m_out(std::move(out)) {}

  QString Target(qsizetype i) const {
    return m_out + u'/' + QFileInfo(m_files[i]).completeBaseName() + QStringLiteral(".png");
  }

  EncodedPicture Job(qsizetype i) const {
    ChartState state;
    if (const LoadResult loaded = LoadChartFile(m_files[i], state); !loaded) return Error{loaded.Reason()};
    return EncodePicture(state, DefaultChartImageHeight, 1, PictureFormat::Png, Target(i));
  }

  // The output folder empty, and the disk with nothing of the last run left to flush.
  void Clear() const {
    QDir(m_out).removeRecursively();
    QDir().mkpath(m_out);
    ::sync();
  }

  using Write = std::function<void(qsizetype, const EncodedPicture&)>;

  void Ours(const Write& write) const {
    RunInOrder(
        std::size_t(m_files.size()), BatchThreads(std::size_t(m_files.size())),
        [&](std::size_t i) { return Job(qsizetype(i)); },
        [&](std::size_t i, const EncodedPicture& picture) { write(qsizetype(i), picture); });
  }

  void Qts(const Write& write) const {
    QThreadPool pool;
    pool.setMaxThreadCount(BatchThreads(std::size_t(m_files.size())));
    QList<qsizetype> indexes(m_files.size());
    std::iota(indexes.begin(), indexes.end(), qsizetype{0});
    // Held in an optional: QtConcurrent's results are made empty first.
    QFuture<std::optional<EncodedPicture>> pictures =
        QtConcurrent::mapped(&pool, indexes, [this](qsizetype i) {
          UseWholeX87Precision();
          return std::optional<EncodedPicture>(Job(i));
        });
    for (qsizetype i = 0; i < m_files.size(); ++i) write(i, *pictures.resultAt(int(i)));
  }

  // Written with the gathered flushes, or each by the safe write alone.
  void Gathered(const std::function<void(const Write&)>& run) const {
    platform::GatheredWrites gathered;
    run([&](qsizetype i, const EncodedPicture& picture) {
      Check(WriteEncodedPicture(picture, Target(i), &gathered));
    });
    if (!gathered.Finish().empty()) Fail(QStringLiteral("a gathered picture was not placed"));
  }
  void OneByOne(const std::function<void(const Write&)>& run) const {
    run([&](qsizetype i, const EncodedPicture& picture) { Check(WriteEncodedPicture(picture, Target(i))); });
  }

 private:
  static void Check(const Expected<>& written) {
    if (!written) Fail(written.Reason());
  }

  QStringList m_files;
  QString m_out;
};

// `count` charts in `folder`/charts, each with a caption of its own, from the examples and
// the reference charts.
QStringList MakeCharts(const QString& folder, int count) {
  QStringList sources;
  for (const QString& from : {QStringLiteral(TAVORIN_SOURCE_DIR "/examples"),
                              QStringLiteral(TAVORIN_SOURCE_DIR "/tests/data/golden")}) {
    for (const QFileInfo& file : QDir(from).entryInfoList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name))
      sources << file.filePath();
  }
  if (sources.isEmpty()) Fail(QStringLiteral("no example charts"));
  const QString charts = folder + QStringLiteral("/charts");
  QDir(charts).removeRecursively();
  QDir().mkpath(charts);
  QStringList files;
  for (int i = 0; i < count; ++i) {
    QFile source(sources[i % sources.size()]);
    if (!source.open(QIODevice::ReadOnly)) Fail(source.errorString());
    QByteArray bytes = source.readAll();
    bytes.insert(bytes.indexOf('\r') < 0 ? bytes.indexOf('\n') : bytes.indexOf('\r'),
                 " " + QByteArray::number(i));
    const QString name = charts + QStringLiteral("/chart%1.tvr").arg(i);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) Fail(file.errorString());
    files << name;
  }
  return files;
}

}  // namespace
}  // namespace tavorin

int main(int argc, char* argv[]) {
  using namespace tavorin;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  if (arguments.size() < 2) Fail(QStringLiteral("usage: tavorin_machinery_bench FOLDER [ROUNDS]"));
  const QString folder = QDir(arguments[1]).absolutePath();
  const int rounds = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 9;

  ChartState example;
  if (!LoadChartFile(QStringLiteral(TAVORIN_SOURCE_DIR "/examples/Ljubljana.tvr"), example))
    Fail(QStringLiteral("the example chart is not there"));
  std::printf("%d rounds; medians; ratio = median of other / ours per round; ours kept at >= 1.3\n", rounds);
  std::printf("%-36s %10s %10s %7s  %s\n", "case", "ours ms", "other ms", "ratio", "kept");
  EncoderRows(example, rounds);

  const FolderExport batch(MakeCharts(folder, 200), folder + QStringLiteral("/out"));
  const auto clear = [&] { batch.Clear(); };
  const auto ours = [&](const FolderExport::Write& write) { batch.Ours(write); };
  const auto qts = [&](const FolderExport::Write& write) { batch.Qts(write); };
  Pair(
      "200 charts to PNG: ordered batch", rounds, 1, clear, [&] { batch.Gathered(ours); },
      [&] { batch.Gathered(qts); });
  Pair(
      "200 charts to PNG: gathered flushes", rounds, 1, clear, [&] { batch.Gathered(ours); },
      [&] { batch.OneByOne(ours); });
  return 0;
}
