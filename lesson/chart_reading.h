// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "lesson/beyond_axes.h"
#include "lesson/chart_cells.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"

#include <array>
#include <optional>
#include <vector>

namespace tavorin {

// What the lesson reads off one state of the chart, each cell parsed once: made once a
// change and handed to each view that shows some of it.
struct ChartReading {
  ChartCells cells;
  LessonFigures figures;
  BeyondAxes beyond;
  std::optional<int> preset;  // the preset the scale is, if it is one
  // As the window and the description say them.
  std::vector<FigureLine> lines;
  QString beyondText;
};

inline ChartReading ReadChart(const ChartState& chart) {
  ChartReading reading;
  reading.cells = ReadCells(chart);
  reading.figures = ComputeFigures(chart, reading.cells);
  reading.beyond = FindBeyondAxes(reading.cells, chart.params);
  reading.preset = PresetOf(chart.params);
  reading.lines = FigureLines(reading.figures);
  reading.beyondText = BeyondAxesText(reading.beyond);
  return reading;
}

// Reads a chart at each change: a cell whose text is as at the last reading keeps its
// number, and unchanged values beyond the axes keep their text. Each reading is the one
// ReadChart gives.
class ChartReader {
 public:
  const ChartReading& Read(const ChartState& chart);

 private:
  ChartReading m_last;
  std::array<QString, MonthCount> m_temperatures, m_precipitation;  // the texts last read
  bool m_read = false;
};

inline QString ChartDescription(const ChartReading& reading) {
  return ChartDescription(reading.figures, reading.lines, reading.preset, reading.beyondText);
}

}  // namespace tavorin
