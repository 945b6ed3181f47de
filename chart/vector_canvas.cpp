// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/vector_canvas.h"

#include <QFontInfo>
#include <QPainter>
#include <QPolygonF>

namespace tavorin {

VectorCanvas::VectorCanvas(QPainter& painter, QSize size, const ChartFaces& faces)
    : ShapeCanvas(VectorBounds(size), 1, faces, true), m_painter(painter) {
  m_painter.setPen(Qt::NoPen);
  m_painter.setClipRect(QRect(QPoint(0, 0), size));
}

void VectorCanvas::FillBox(const QRect& box, QRgb color) { m_painter.fillRect(box, QColor::fromRgba(color)); }

void VectorCanvas::FillQuad(const Quad& quad, QRgb color) {
  const std::vector<Vertex> polygon = ClipQuad(quad, m_bounds);
  if (polygon.size() < 3) return;
  QPolygonF shape;
  for (const Vertex& v : polygon) shape << QPointF(double(v.x), double(v.y));
  m_painter.setBrush(QColor::fromRgba(color));
  m_painter.drawPolygon(shape);
}

void VectorCanvas::DrawGlyph(const ChartFace& face, unsigned char byte, QPointF cell) {
  // The family actually drawn with, so that a viewer looks for that one.
  QFont font = ChartQFont(face.font);
  font.setFamily(QFontInfo(font).family());
  m_painter.setFont(font);
  m_painter.setPen(QColor::fromRgba(TextColor));
  m_painter.drawText(QPointF(cell.x(), cell.y() + face.ascent), QString(ChartFace::CharOf(byte)));
  m_painter.setPen(Qt::NoPen);
}

}  // namespace tavorin
