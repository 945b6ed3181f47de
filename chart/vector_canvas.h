#pragma once

#include "chart/canvas.h"
#include "chart/wide_int.h"

#include <QSize>

class QPainter;

namespace tavorin {

// ChartCanvas for vector output on a QPainter whose units are chart pixels: every primitive
// becomes the boxes and polygons of what the raster canvas paints (its pixel rules at any
// resolution), text stays text. Coordinates far outside the picture are clipped first, so a
// PDF or SVG never holds a number a viewer cannot handle.
class VectorCanvas final : public SegmentCanvas {
 public:
  VectorCanvas(QPainter& painter, QSize size);

  void TextOut(Point at, QStringView text) override;
  std::int64_t TextWidth(QStringView text) override;

  void Rectangle(Point corner1, Point corner2) override;

 private:
  void Segment(Point from, Point to) override;
  void FillBox(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color);
  void FillPolygon(const Wide (&xs)[4], const Wide (&ys)[4], QRgb color);

  QPainter& m_painter;
  QSize m_size;
};

}  // namespace tavorin
