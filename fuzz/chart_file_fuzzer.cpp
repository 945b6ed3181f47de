// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a chart file: read, written, read again, drawn.

#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnsureApplication();
  ChartState state;
  ReadChartBytes(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), state);

  // Whatever the reader takes, the writer can keep, and reading that back gives it again.
  const auto written = ChartFileBytes(state);
  if (!written) Broken();
  ChartState again;
  ReadChartBytes(*written, again);
  if (!(again == state)) Broken();
  if (ChartFileBytes(again) != written) Broken();

  QImage picture;
  try {
    DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
  } catch (const ChartFloatError&) {
    // A value the chart cannot place: a clear error, what came before it drawn.
  }
  if (picture.size() != QSize(ChartImageWidth, DefaultChartImageHeight)) Broken();
  return 0;
}
