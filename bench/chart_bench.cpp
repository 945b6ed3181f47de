// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "pictures/two_colour_image.h"

#include <QBuffer>
#include <QImageWriter>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace tavorin {
namespace {

// One picture size is shared by every drawing and encoding benchmark, so their times can be
// compared.
const QSize kSize(ChartImageWidth, DefaultChartImageHeight);

// The load result is not checked; every benchmark builds on the chart this returns.
ChartState Typical() {
  ChartState state;
  LoadChartFile(QStringLiteral(TAVORIN_EXAMPLE), state);
  return state;
}

// Odd months get 1e15 degrees and -1e15 rain, even months the reverse, so the values swing across
// their whole span from one month to the next.
ChartState Extreme() {
  ChartState state = Typical();
  for (int n = 1; n <= MonthCount; ++n) {
    Cell(state, n, TemperatureRow) = n % 2 ? QStringLiteral("1e15") : QStringLiteral("-1e15");
    Cell(state, n, PrecipitationRow) = n % 2 ? QStringLiteral("-1e15") : QStringLiteral("1e15");
  }
  return state;
}

// The floor: what any redraw pays for a fresh white picture.
void BM_BlankImage(benchmark::State& loop) {
  for (auto _ : loop) {
    QImage image = BlankChartImage(kSize);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_BlankImage);

// The same `picture` is passed on every pass, and the untimed first call takes one-time work out
// of the measured loop.
void DrawLoop(benchmark::State& loop, const ChartState& state) {
  QImage picture;
  DrawChart(state, kSize, picture);  // the font file is read once per run, not per redraw
  for (auto _ : loop) {
    DrawChart(state, kSize, picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

void BM_DrawChartTypical(benchmark::State& loop) { DrawLoop(loop, Typical()); }
BENCHMARK(BM_DrawChartTypical);

void BM_DrawChartExtreme(benchmark::State& loop) { DrawLoop(loop, Extreme()); }
BENCHMARK(BM_DrawChartExtreme);

void BM_LoadChartFile(benchmark::State& loop) {
  for (auto _ : loop) {
    ChartState state;
    benchmark::DoNotOptimize(LoadChartFile(QStringLiteral(TAVORIN_EXAMPLE), state));
  }
}
BENCHMARK(BM_LoadChartFile);

// A file of one line nearly as long as a chart file may be: loading it and drawing its
// caption, each pass linear.
void BM_LoadAndDrawHugeLine(benchmark::State& loop) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("huge.tvr"));
  {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The file has MaxChartFileBytes - 1024 bytes of 'M' with no line break, so it is a single
    // line that is still under the size limit.
    file.write(QByteArray(MaxChartFileBytes - 1024, 'M'));
  }
  QImage picture;
  for (auto _ : loop) {
    ChartState state;
    LoadChartFile(path, state);
    DrawChart(state, kSize, picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
  // ru_maxrss is the peak for the whole process, counting earlier benchmarks too; on Linux it is
  // in kilobytes, so dividing by 1024 gives megabytes.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  loop.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// The count is fixed at three because every pass loads and draws a nearly full-size file.
BENCHMARK(BM_LoadAndDrawHugeLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// Encoding the example's picture at scale K (the first argument): Qt's writer as the
// export used it, Qt's own 1-bit path, and the two-colour encoder at zlib level L (second
// argument).
QImage ExamplePicture(int scale) {
  QImage picture;
  DrawChart(Typical(), kSize, picture, scale);
  return picture;
}

QByteArray QtEncode(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(picture);
  return bytes;
}

void BM_EncodeQtPng(benchmark::State& loop) {
  // range(0) is the scale set by Arg: 1 or 4.
  const QImage picture = ExamplePicture(int(loop.range(0)));
  for (auto _ : loop) benchmark::DoNotOptimize(QtEncode(picture, "png"));
  // The bytes counter comes from one extra, untimed encode after the loop.
  loop.counters["bytes"] = double(QtEncode(picture, "png").size());
}
BENCHMARK(BM_EncodeQtPng)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_EncodeQtMonoPng(benchmark::State& loop) {
  const QImage picture = ExamplePicture(int(loop.range(0)));
  const auto encode = [&] {
    // The conversion to 1-bit is part of the timed work, as the export would have to do it.
    return QtEncode(picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), "png");
  };
  for (auto _ : loop) benchmark::DoNotOptimize(encode());
  loop.counters["bytes"] = double(encode().size());
}
BENCHMARK(BM_EncodeQtMonoPng)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_EncodeTwoColourPng(benchmark::State& loop) {
  const QImage picture = ExamplePicture(int(loop.range(0)));
  const TwoColourPngOptions options{int(loop.range(1))};
  for (auto _ : loop) benchmark::DoNotOptimize(EncodeTwoColourPng(picture, options));
  // The encoder returns an optional, and here it is dereferenced without a check.
  loop.counters["bytes"] = double(EncodeTwoColourPng(picture, options)->size());
}
// The product gives eight runs: scales 1 and 4, each at zlib levels 1, 3, 6 and 9.
BENCHMARK(BM_EncodeTwoColourPng)
    ->ArgsProduct({{1, 4}, {1, 3, 6, 9}})
    ->ArgNames({"scale", "level"})
    ->Unit(benchmark::kMicrosecond);

void BM_EncodeQtBmp(benchmark::State& loop) {
  const QImage picture = ExamplePicture(int(loop.range(0)));
  for (auto _ : loop) benchmark::DoNotOptimize(QtEncode(picture, "bmp"));
}
BENCHMARK(BM_EncodeQtBmp)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_EncodeTwoColourBmp(benchmark::State& loop) {
  const QImage picture = ExamplePicture(int(loop.range(0)));
  for (auto _ : loop) benchmark::DoNotOptimize(EncodeTwoColourBmp(picture));
}
BENCHMARK(BM_EncodeTwoColourBmp)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavorin

int main(int argc, char** argv) {
  // Unless the caller chose a platform, the offscreen one is used, so the benchmarks run without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application is built before benchmark::Initialize, so Qt takes its own arguments first and
  // painting and fonts are ready.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Any argument that neither Qt nor the benchmark library took ends the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
