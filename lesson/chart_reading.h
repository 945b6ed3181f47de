// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "lesson/beyond_axes.h"
#include "lesson/chart_cells.h"
#include "lesson/figures.h"

#include <optional>

namespace tavorin {

// What the lesson reads off one state of the chart, each cell parsed once: made once a
// change and handed to each view that shows some of it.
struct ChartReading {
  ChartCells cells;
  LessonFigures figures;
  BeyondAxes beyond;
  std::optional<int> preset;  // the preset the scale is, if it is one
};

inline ChartReading ReadChart(const ChartState& chart) {
  ChartReading reading;
  reading.cells = ReadCells(chart);
  reading.figures = ComputeFigures(chart, reading.cells);
  reading.beyond = FindBeyondAxes(reading.cells, chart.params);
  reading.preset = PresetOf(chart.params);
  return reading;
}

}  // namespace tavorin
