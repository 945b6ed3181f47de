// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/canvas.h"
#include "chart/chart_state.h"

#include <QImage>
#include <QSize>

namespace tavorin {

// A white image of `size` in the chart's pixel format.
QImage BlankChartImage(QSize size);

// Draws the whole chart of `state` on `canvas`, step after step. Throws ChartFloatError at
// the first primitive that needs a value beyond range; what came before stays drawn.
void DrawChartOn(ChartCanvas& canvas, const ChartState& state);

// Replaces `picture` by a blank image of `size` and draws the chart on it. On
// ChartFloatError `picture` keeps what was drawn up to the bad value. With a `scale` K > 1
// the picture is K times `size` and the chart K times larger (see RasterCanvas).
void DrawChart(const ChartState& state, QSize size, QImage& picture, int scale = 1);

inline constexpr int MaxChartScale = 8;

// x of the caption's left edge for a caption `width` pixels wide.
std::int64_t CaptionX(std::int64_t width);

}  // namespace tavorin
