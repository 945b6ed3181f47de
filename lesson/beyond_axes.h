// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "lesson/chart_cells.h"

#include <optional>
#include <vector>

namespace tavorin {

// A value the chart places above its top row or below its bottom row.
struct OffChartValue {
  int month = 0;
  int row = 0;  // TemperatureRow or PrecipitationRow
  double value = 0;
  bool above = false;

  bool operator==(const OffChartValue&) const = default;
};

struct BeyondAxes {
  std::vector<OffChartValue> values;  // in the chart's own preset; months in order, °C first
  std::optional<int> holdingPreset;   // the first preset that holds every value, if one does

  bool operator==(const BeyondAxes&) const = default;
};

// The cells with a number that lie beyond the axes of `params`.
std::vector<OffChartValue> OffChartValues(const ChartCells& cells, const ScaleParams& params);

// Nothing in `values` when the chart, drawn on `params`, holds all its values.
BeyondAxes FindBeyondAxes(const ChartCells& cells, const ScaleParams& params);
BeyondAxes FindBeyondAxes(const ChartState& chart);

}  // namespace tavorin
