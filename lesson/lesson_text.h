// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/beyond_axes.h"
#include "lesson/figures.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavorin {

// Shown where a figure needs a cell without a number.
inline constexpr char16_t kNoFigure[] = u"—";

// One figure as the window shows it: its name, its value with the unit, and a tooltip that
// names the cells it is missing.
struct FigureLine {
  QString label;
  QString value;
  QString tooltip;
};

std::vector<FigureLine> FigureLines(const LessonFigures& figures);

// "Cfb" and "zmerno toplo podnebje, vlažno vse leto, toplo poletje"; kNoFigure without a type.
QString TypeCode(const LessonFigures& figures);
QString TypeMeaning(const LessonFigures& figures);

// A preset's menu text.
QString PresetName(int scaleMode);

// The values beyond the axes and the preset that holds them all; empty when there are none.
QString BeyondAxesText(const BeyondAxes& beyond);

// What a lesson compares between two places, from `own`'s to `other`'s: the mean annual
// temperature, the annual precipitation and the temperature range, `other`'s less `own`'s
// with its sign ("+2,3 °C"); kNoFigure where either misses a cell, the tooltip naming it.
std::vector<FigureLine> DifferenceLines(const LessonFigures& own, const LessonFigures& other);

// The tooltips of the figures that miss cells, each once, a line each.
QString MissingCells(const std::vector<FigureLine>& lines);

// The chart read out in sentences, for a screen reader and a pupil's notes: the preset, the
// figures, the climate type, the cells without a number and the values beyond the axes.
QString ChartDescription(const ChartState& chart);
// The same from what the lesson has read off the chart: its figures and their lines, the
// preset its scale is and the values beyond the axes as BeyondAxesText says them.
QString ChartDescription(const LessonFigures& figures, const std::vector<FigureLine>& lines,
                         const std::optional<int>& preset, const QString& beyond);

// The table of --figures and figures.tsv: tab-separated, a header line and a line a chart.
QString FiguresHeaderLine();
QString FiguresLine(const QString& file, const ChartState& chart);

}  // namespace tavorin
