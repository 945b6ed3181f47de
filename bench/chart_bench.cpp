#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace tavorin {
namespace {

const QSize kSize(ChartImageWidth, DefaultChartImageHeight);

ChartState Typical() {
  ChartState state;
  LoadChartFile(QStringLiteral(TAVORIN_EXAMPLE), state);
  return state;
}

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
    benchmark::DoNotOptimize(LoadChartFile(QStringLiteral(TAVORIN_EXAMPLE), state).opened);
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
    file.write(QByteArray(MaxChartFileBytes - 1024, 'M'));
  }
  QImage picture;
  for (auto _ : loop) {
    ChartState state;
    LoadChartFile(path, state);
    DrawChart(state, kSize, picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  loop.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LoadAndDrawHugeLine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tavorin

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
