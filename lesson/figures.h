// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "lesson/chart_cells.h"
#include "lesson/climate_key.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tavorin {

// A cell the figures read: month 1 to 12 and its row.
struct CellPlace {
  int month = 0;
  int row = 0;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

struct MonthFigure {
  int month = 0;  // 1 to 12; on a tie the earlier month
  double value = 0;
};

// The climate type: its letters and what each of them means.
struct ClimateType {
  QString code;          // e.g. "Cfb"
  QStringList meanings;  // one a letter, in Slovenian
};

// What a lesson reads off the chart. A figure that needs a cell without a number is absent;
// `missing` names those cells.
struct LessonFigures {
  std::optional<double> meanTemperature;
  std::optional<double> annualPrecipitation;
  bool precipitationWhole = false;  // all precipitation cells written without decimals
  std::optional<double> temperatureRange;
  std::optional<MonthFigure> warmest, coldest, wettest, driest;
  std::optional<ClimateType> type;
  std::vector<CellPlace> missingTemperatures, missingPrecipitation;
};

// From the cells as `ReadCells(chart)` reads them.
LessonFigures ComputeFigures(const ChartState& chart, const ChartCells& cells);
LessonFigures ComputeFigures(const ChartState& chart);

// The measures of the key from twelve temperatures and precipitation totals, January first.
ClimateMeasures MeasureClimate(const std::array<double, MonthCount>& temperatures,
                               const std::array<double, MonthCount>& precipitation);
ClimateType ClassifyClimate(const ClimateMeasures& measures);

// To `decimals` places with the decimal comma, halves away from zero as written in decimal.
QString FormatNumber(double value, int decimals = 1);

QString MonthName(int month);  // "januar"

}  // namespace tavorin
