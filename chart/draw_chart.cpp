// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/draw_chart.h"

#include "chart/mapping.h"
#include "chart/raster_canvas.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tavorin {

namespace {

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = PaperColor;

// Ticks of one preset. Step i draws, where its range allows: a left tick at
// millimetresPerStep * i, that number beside it, a right tick and a right number.
struct TickRange {
  int first;
  int last;
  bool contains(int i) const { return i >= first && i <= last; }
};

struct TickPlan {
  TickRange steps;
  int millimetresPerStep;
  TickRange leftTicks;
  TickRange leftNumbers;
  // Right ticks stand at degreesPerStep * i on the degree scale, or, without
  // a degree scale of their own, level with the left tick of the same step.
  bool rightOnDegreeScale;
  int degreesPerStep;
  int degreesAtStepZero;  // right number of step i: degreesPerStep * i + this
  TickRange rightNumbers;
};

constexpr std::array<TickPlan, 3> kTickPlans{{
    {{0, 4}, 50, {0, 4}, {0, 3}, true, 10, 0, {0, 3}},
    {{-1, 7}, 50, {0, 7}, {0, 6}, true, 10, 0, {-1, 3}},
    {{0, 10}, 100, {0, 10}, {0, 9}, false, 10, -60, {3, 9}},
}};

// Tick values are small whole numbers: their rows always exist.
std::int64_t TickY(int zeroY, int value, double scale) { return *MapToY(zeroY, value, scale); }

void DrawTicks(ChartCanvas& canvas, const ChartState& state) {
  if (state.ScaleMode < FirstScaleMode || state.ScaleMode > LastScaleMode) return;
  const TickPlan& plan = kTickPlans[static_cast<std::size_t>(state.ScaleMode - FirstScaleMode)];
  const ScaleParams& p = state.params;
  for (int i = plan.steps.first; i <= plan.steps.last; ++i) {
    const int millimetres = plan.millimetresPerStep * i;
    const std::int64_t leftY = TickY(p.PrecZeroY, millimetres, p.PrecScale);
    if (plan.leftTicks.contains(i)) {
      canvas.Polyline(std::array{Point{ChartLeft - 4, leftY}, Point{ChartLeft, leftY}});
    }
    if (plan.leftNumbers.contains(i)) {
      const QString text = QString::number(millimetres);
      canvas.TextOut({ChartLeft - 6 - canvas.TextWidth(text), leftY - 5}, text);
    }
    const std::int64_t rightY =
        plan.rightOnDegreeScale ? TickY(p.TempZeroY, plan.degreesPerStep * i, p.TempScale) : leftY;
    canvas.Polyline(std::array{Point{RightAxisX, rightY}, Point{RightAxisX + 4, rightY}});
    if (plan.rightNumbers.contains(i)) {
      const QString text = QString::number(plan.degreesPerStep * i + plan.degreesAtStepZero);
      canvas.TextOut({RightAxisX + 6, rightY - 5}, text);
    }
  }
}

// The caption as drawn: a control character (a tab a file may hold) is a blank, not the
// font's stand-in glyph for a byte it lacks. A caption without one is not copied: a file's
// may be many megabytes.
bool IsControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

QString DrawnCaption(const QString& caption) {
  if (std::none_of(caption.begin(), caption.end(), IsControl)) return caption;
  QString drawn = caption;
  std::replace_if(drawn.begin(), drawn.end(), IsControl, QChar(u' '));
  return drawn;
}

}  // namespace

QImage BlankChartImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

std::int64_t CaptionX(std::int64_t width) {
  static const auto centre =
      LlRint(RoundHalfEven(Extended(MonthWidth) * Extended(5.5))) + ChartLeft + MonthOffset;
  // Half the width rounded down, for any sign.
  const std::int64_t half = width >= 0 ? width / 2 : -((-width + 1) / 2);
  return centre - half;
}

void DrawChartOn(ChartCanvas& canvas, const ChartState& state) {
  canvas.SetPenColor(kBlack);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(kWhite);

  // Caption.
  canvas.SetFont(ChartFont::Caption);
  const QString caption = DrawnCaption(state.caption);
  canvas.TextOut({CaptionX(canvas.TextWidth(caption)), NameY}, caption);
  canvas.SetFont(ChartFont::Label);

  // Axes and the zero line of precipitation; the bottom ends are not joined.
  const ScaleParams& p = state.params;
  canvas.Polyline(std::array{Point{ChartLeft, ChartTop}, Point{ChartLeft, ChartBottom}});
  canvas.Polyline(std::array{Point{ChartLeft, p.PrecZeroY}, Point{RightAxisX, p.PrecZeroY}});
  canvas.Polyline(std::array{Point{RightAxisX, ChartBottom}, Point{RightAxisX, ChartTop}});

  // Month initials.
  for (int n = 1; n <= MonthCount; ++n) {
    const QChar letter = QLatin1Char(MonthLetters[static_cast<std::size_t>(n - 1)]);
    canvas.TextOut({ChartLeft + MonthOffset - MonthWidth / 2 + (n - 1) * MonthWidth + 1, ChartBottom + 1},
                   QStringView(&letter, 1));
  }

  // Units.
  canvas.TextOut({ChartLeft - 25, 7}, u"mm");
  canvas.TextOut({RightAxisX + 6, 7}, u"°C");

  DrawTicks(canvas, state);

  // Precipitation bars, from the value down to the zero line inclusive.
  const std::int64_t barBottom = PrecipitationToY(u"0", p) + 1;
  for (int n = 1; n <= MonthCount; ++n) {
    const std::int64_t top = PrecipitationToY(Cell(state, n, PrecipitationRow), p);
    canvas.Rectangle({MonthX(n) - MonthWidth / 2 - 1, top}, {MonthX(n) + MonthWidth / 2 + 1, barBottom});
  }

  // Temperature line, on top of the bars.
  canvas.MoveTo({MonthX(1), TemperatureToY(Cell(state, 1, TemperatureRow), p)});
  canvas.SetPenWidth(2);
  for (int n = 2; n <= MonthCount; ++n) {
    canvas.LineTo({MonthX(n), TemperatureToY(Cell(state, n, TemperatureRow), p)});
  }
  canvas.SetPenWidth(1);
}

void DrawChart(const ChartState& state, QSize size, QImage& picture, int scale) {
  picture = BlankChartImage(size * scale);
  RasterCanvas canvas(picture, scale);
  DrawChartOn(canvas, state);
}

}  // namespace tavorin
