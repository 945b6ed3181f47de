// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/shape_canvas.h"

#include <QSize>

class QPainter;

namespace tavorin {

// ShapeCanvas for vector output on a QPainter whose units are chart pixels: the boxes and
// quadrilaterals of what the raster canvas paints (its pixel rules at any resolution), on
// white paper, text as text in the outline font over the bitmap font's boxes. Geometry far outside the
// picture is clipped first, so a PDF or SVG never holds a number a viewer cannot handle.
class VectorCanvas final : public ShapeCanvas {
 public:
  VectorCanvas(QPainter& painter, QSize size, const ChartFaces& faces = InstalledChartFaces());

 private:
  void FillBox(const QRect& box, QRgb color) override;
  void FillQuad(const Quad& quad, QRgb color) override;
  void DrawGlyph(const ChartFace& face, unsigned char byte, QPointF cell) override;
  bool OutlineGlyphs(const ChartFace&) const override { return true; }

  QPainter& m_painter;
};

}  // namespace tavorin
