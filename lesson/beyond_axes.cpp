// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/beyond_axes.h"

#include "chart/geometry.h"
#include "chart/mapping.h"

namespace tavorin {

std::vector<OffChartValue> OffChartValues(const ChartCells& cells, const ScaleParams& params) {
  std::vector<OffChartValue> values;
  for (const int row : {TemperatureRow, PrecipitationRow}) {
    const int zeroY = row == TemperatureRow ? params.TempZeroY : params.PrecZeroY;
    const double scale = row == TemperatureRow ? params.TempScale : params.PrecScale;
    for (int month = 1; month <= MonthCount; ++month) {
      // Empty and unreadable cells are drawn at 0, which every preset holds.
      const CellValue& cell = cells.At(month, row);
      if (cell.kind != CellTextKind::Number) continue;
      const auto y = MapToY(zeroY, cell.value, scale);
      // A position beyond 64 bits lies far beyond the axes, on the side of the value's sign.
      const bool above = y ? *y < ChartTop : cell.value * scale > 0;
      const bool below = y ? *y > ChartBottom : cell.value * scale < 0;
      if (above || below) values.push_back({month, row, cell.value, above});
    }
  }
  return values;
}

BeyondAxes FindBeyondAxes(const ChartCells& cells, const ScaleParams& params) {
  BeyondAxes found;
  found.values = OffChartValues(cells, params);
  if (found.values.empty()) return found;
  for (int mode = FirstScaleMode; mode <= LastScaleMode; ++mode) {
    if (OffChartValues(cells, *PresetParams(mode)).empty()) {
      found.holdingPreset = mode;
      break;
    }
  }
  return found;
}

BeyondAxes FindBeyondAxes(const ChartState& chart) { return FindBeyondAxes(ReadCells(chart), chart.params); }

}  // namespace tavorin
