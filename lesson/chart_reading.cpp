// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/chart_reading.h"

namespace tavorin {

namespace {

// Parses the cells whose text differs from `read`, the others keep their number in `last`.
void ReadChangedCells(const std::array<QString, MonthCount>& texts, std::array<QString, MonthCount>& read,
                      const std::array<CellValue, MonthCount>& last,
                      std::array<CellValue, MonthCount>& values, bool any) {
  for (std::size_t i = 0; i < MonthCount; ++i) {
    // The cached number is reused only once a reading exists (`any`) and the text is unchanged.
    // `read` always takes the new text.
    values[i] = any && texts[i] == read[i] ? last[i] : ConvertCellText(texts[i]);
    read[i] = texts[i];
  }
}

}  // namespace

// Figures, preset and lines are recomputed on each call. The returned reference stays valid until
// the next Read.
const ChartReading& ChartReader::Read(const ChartState& chart) {
  ChartReading reading;
  ReadChangedCells(chart.temperatures, m_temperatures, m_last.cells.temperatures, reading.cells.temperatures,
                   m_read);
  ReadChangedCells(chart.precipitation, m_precipitation, m_last.cells.precipitation,
                   reading.cells.precipitation, m_read);
  reading.figures = ComputeFigures(chart, reading.cells);
  reading.beyond = FindBeyondAxes(reading.cells, chart.params);
  reading.preset = PresetOf(chart.params);
  reading.lines = FigureLines(reading.figures);
  reading.beyondText =
      m_read && reading.beyond == m_last.beyond ? m_last.beyondText : BeyondAxesText(reading.beyond);
  // m_last is replaced only after both cell rows were read from its cached numbers.
  m_last = std::move(reading);
  m_read = true;
  return m_last;
}

}  // namespace tavorin
