// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QStringView>

#include <cstdint>
#include <span>

namespace tavorin {

struct Point {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The two fonts of the chart.
enum class ChartFont {
  Label,    // 8 pt regular: initials, units, tick numbers
  Caption,  // 10 pt bold: the caption under the chart
};

// Drawing operations the chart is made of, with the pixel rules of the Windows GDI it was
// laid out for (see ShapeCanvas). Coordinates are 64-bit; whatever falls outside the
// picture is cut off.
class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;

  virtual void SetPenColor(QRgb color) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(QRgb color) = 0;
  virtual void SetFont(ChartFont font) = 0;

  // Top-left corner of the text's cell box at `at`; the box is filled with the brush first,
  // then the glyphs are set in black.
  virtual void TextOut(Point at, QStringView text) = 0;
  virtual std::int64_t TextWidth(QStringView text) = 0;

  // Lines in the 1-pixel pen are horizontal or vertical (the chart draws no other); a
  // slanted one paints nothing.
  virtual void MoveTo(Point to) = 0;
  virtual void LineTo(Point to) = 0;
  virtual void Polyline(std::span<const Point> points) = 0;

  // Columns min(x) to max(x) - 1, rows min(y) to max(y) - 1: outline in the pen, inside
  // in the brush.
  virtual void Rectangle(Point corner1, Point corner2) = 0;
};

}  // namespace tavorin
