// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "chart/mapping.h"

#include <array>

namespace tavorin {

// The 24 cells of a chart read as numbers, January first: read once for all that a lesson
// reads off them.
struct ChartCells {
  std::array<CellValue, MonthCount> temperatures{}, precipitation{};

  const CellValue& At(int month, int row) const {
    return (row == TemperatureRow ? temperatures : precipitation)[std::size_t(month - 1)];
  }
};

inline ChartCells ReadCells(const ChartState& chart) {
  ChartCells cells;
  for (std::size_t i = 0; i < MonthCount; ++i) {
    cells.temperatures[i] = ConvertCellText(chart.temperatures[i]);
    cells.precipitation[i] = ConvertCellText(chart.precipitation[i]);
  }
  return cells;
}

}  // namespace tavorin
