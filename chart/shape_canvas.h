// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/canvas.h"
#include "chart/chart_fonts.h"
#include "chart/edge_walk.h"
#include "chart/extended.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <vector>

namespace tavorin {

// The font's colour (the colour scheme's window text).
inline constexpr QRgb TextColor = 0xff000000;
// The paper's: the picture's ground and the brush of the chart.
inline constexpr QRgb PaperColor = 0xffffffff;

// A quadrilateral in picture pixels, its corners in order around it.
struct Quad {
  Wide xs[4] = {};
  Wide ys[4] = {};
};

// A corner of a clipped shape, in picture pixels.
struct Vertex {
  Extended x, y;
};

// The part of `quad` inside `bounds` as a polygon for a vector backend; fewer than three
// corners when nothing of it is left.
std::vector<Vertex> ClipQuad(const Quad& quad, const QRect& bounds);

// Where a vector backend of a `size` picture paints: a little past its edges, beyond which
// nothing can show.
QRect VectorBounds(QSize size);

// The pixel rules of the Windows GDI the chart was laid out for, shared by every canvas:
// each primitive becomes boxes, quadrilaterals and glyph cells in picture pixels (chart
// pixels times the scale), clipped to the picture's bounds before a backend fills them.
// - a 1-pixel line paints from A up to, not including, B;
// - the 2-pixel pen paints 2x2 blocks at both ends and a quadrilateral between them, to be
//   filled by the top-left rule; pen widths other than 1 draw with it;
// - a rectangle is half-open, its corners in any order: the brush inside, then the pen's
//   outline as four sides around it, so that no shape lies over another;
// - text is its cell box in the brush and black glyphs over it, placed one after another
//   at the font's advances; outline glyphs at the outline font's own advances, evenly
//   stretched to the same box (the same start and the same total advance).
// At a scale K > 1 a chart pixel is a K x K block and the 2-pixel pen 2K pixels wide, its
// body found on the finer grid.
class ShapeCanvas : public ChartCanvas {
 public:
  void SetPenColor(QRgb color) final { m_penColor = color; }
  void SetPenWidth(int width) final { m_penWidth = width; }
  void SetBrushColor(QRgb color) final { m_brushColor = color; }
  void SetFont(ChartFont font) final { m_font = font; }

  void TextOut(Point at, QStringView text) final;
  // In chart pixels, whatever the scale.
  std::int64_t TextWidth(QStringView text) final { return m_faces[m_font].Width(text); }

  void MoveTo(Point to) final { m_position = to; }
  void LineTo(Point to) final;
  void Polyline(std::span<const Point> points) final;
  void Rectangle(Point corner1, Point corner2) final;

 protected:
  // `bounds`: where in picture pixels a backend can still paint. `onPaper`: a vector
  // backend on white paper, where a box in the paper's colour is painted only where ink lies
  // under it; a renderer that rounds its edges outwards then covers no rule beside it.
  ShapeCanvas(QRect bounds, int scale, const ChartFaces& faces, bool onPaper = false)
      : m_bounds(bounds), m_scale(scale), m_onPaper(onPaper), m_faces(faces) {}

  // A box inside the bounds.
  virtual void FillBox(const QRect& box, QRgb color) = 0;
  // A convex quadrilateral whose bounding box meets the bounds; its corners may lie anywhere.
  virtual void FillQuad(const Quad& quad, QRgb color) = 0;
  // The black glyph of `byte`, its cell's top-left corner at `cell`, at the canvas scale:
  // whole pixels for the bitmap font. Only cells within a cell's size of the bounds come here.
  virtual void DrawGlyph(const ChartFace& face, unsigned char byte, QPointF cell) = 0;
  // Whether `face` is drawn in the outline font.
  virtual bool OutlineGlyphs(const ChartFace& face) const = 0;
  // After the glyphs of one text.
  virtual void EndText() {}

  const QRect m_bounds;
  const int m_scale;

 private:
  void Segment(Point from, Point to);
  // Half-open [x0, x1) x [y0, y1) of picture pixels, clipped.
  void Box(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color);
  // A box inside the bounds, to the backend; on paper, white only over ink.
  void Paint(const QRect& box, QRgb color);
  // Glyphs at the outline font's own spacing, stretched to `width` picture pixels from x.
  void OutlineText(const ChartFace& face, Wide x, Wide y, Wide width, QStringView text);

  const bool m_onPaper;
  std::vector<QRect> m_ink;  // on paper: where something not white was painted
  const ChartFaces& m_faces;
  QRgb m_penColor = 0xff000000;
  int m_penWidth = 1;
  QRgb m_brushColor = 0xffffffff;
  ChartFont m_font = ChartFont::Label;
  Point m_position;
};

}  // namespace tavorin
