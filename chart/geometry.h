// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tavorin {

// Fixed layout of the chart, in pixels of the chart image. It never scales.
inline constexpr int ChartLeft = 27;    // x of the millimetre axis
inline constexpr int MonthWidth = 15;   // distance between two month centres
inline constexpr int MonthOffset = 13;  // left axis to January's centre, December's centre to right axis
inline constexpr int ChartTop = 17;
inline constexpr int ChartBottom = 220;
inline constexpr int NameY = 238;  // top of the caption under the chart
inline constexpr std::string_view MonthLetters = "JFMAMJJASOND";

inline constexpr int MonthCount = 12;

// The picture is always this wide; its height follows the window.
inline constexpr int ChartImageWidth = 244;
inline constexpr int DefaultChartImageHeight = 291;
// The lowest picture that still holds the whole chart: the caption's 16-pixel cell ends on
// row 253.
inline constexpr int MinChartImageHeight = 254;
static_assert(MinChartImageHeight == NameY + 16);

// Centre of month n, 1 = January.
constexpr int MonthX(int n) { return ChartLeft + MonthOffset + (n - 1) * MonthWidth; }

// x of the degree axis.
inline constexpr int RightAxisX = MonthX(MonthCount) + MonthOffset;

static_assert(MonthX(1) == 40 && MonthX(MonthCount) == 205 && RightAxisX == 218);
static_assert(MonthLetters.size() == MonthCount);

}  // namespace tavorin
