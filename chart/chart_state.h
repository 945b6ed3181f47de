// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/geometry.h"
#include "chart/scale.h"

#include <QString>

#include <array>

namespace tavorin {

// Everything one chart consists of. Cell texts are kept exactly as typed and converted
// to numbers only while drawing.
struct ChartState {
  QString caption;
  int ScaleMode = StartScaleMode;                 // as last set or read; may name no preset
  ScaleParams params;                             // of the last preset applied
  std::array<QString, MonthCount> temperatures;   // cells (n, 1), January first
  std::array<QString, MonthCount> precipitation;  // cells (n, 2)

  friend bool operator==(const ChartState&, const ChartState&) = default;
};

// Grid rows of the data cells.
inline constexpr int TemperatureRow = 1;
inline constexpr int PrecipitationRow = 2;

// Cell (month, row) with month 1 to 12 and row 1 or 2.
inline QString& Cell(ChartState& state, int month, int row) {
  auto& cells = row == TemperatureRow ? state.temperatures : state.precipitation;
  return cells[static_cast<std::size_t>(month - 1)];
}
inline const QString& Cell(const ChartState& state, int month, int row) {
  return Cell(const_cast<ChartState&>(state), month, row);
}

}  // namespace tavorin
