// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary cell texts, caption, preset and picture height, drawn.

#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart/mapping.h"
#include "fuzz_support.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace tavorin;

namespace {

QString Text(FuzzedDataProvider& input) {
  const std::string bytes = input.ConsumeRandomLengthString(64);
  // Latin-1 keeps digits, signs, points and exponents as they are.
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnsureApplication();
  FuzzedDataProvider input(data, size);
  const int height = input.ConsumeIntegralInRange(1, 2000);
  ChartState state;
  ApplyScaleMode(input.ConsumeIntegralInRange(1, 3), state.params);
  state.ScaleMode = input.ConsumeIntegralInRange(-1, 5);  // 0, 4 and 5 name no preset
  state.caption = Text(input);
  for (int month = 1; month <= MonthCount; ++month) {
    Cell(state, month, TemperatureRow) = Text(input);
    Cell(state, month, PrecipitationRow) = Text(input);
  }

  QImage picture;
  bool failed = false;
  try {
    DrawChart(state, QSize(ChartImageWidth, height), picture);
  } catch (const ChartFloatError&) {
    failed = true;
  }
  if (picture.size() != QSize(ChartImageWidth, height)) Broken();

  // The drawing fails exactly when some cell cannot be placed.
  bool placeable = true;
  for (int month = 1; month <= MonthCount; ++month) {
    for (const auto& [text, zero, scale] :
         {std::tuple{Cell(state, month, TemperatureRow), state.params.TempZeroY, state.params.TempScale},
          std::tuple{Cell(state, month, PrecipitationRow), state.params.PrecZeroY, state.params.PrecScale}}) {
      const CellValue value = ConvertCellText(text);
      placeable = placeable && value.kind != CellTextKind::OutOfRange && MapToY(zero, value.value, scale);
    }
  }
  if (failed == placeable) Broken();
  return 0;
}
