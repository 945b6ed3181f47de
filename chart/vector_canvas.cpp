#include "chart/vector_canvas.h"

#include "chart/label_cache.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

namespace tavorin {

VectorCanvas::VectorCanvas(QPainter& painter, QSize size) : VectorShapes(size), m_painter(painter) {
  m_painter.setPen(Qt::NoPen);
  m_painter.setClipRect(QRect(QPoint(0, 0), size));
}

void VectorCanvas::Box(int x, int y, int width, int height, QRgb color) {
  m_painter.fillRect(QRectF(x, y, width, height), QColor::fromRgba(color));
}

void VectorCanvas::Polygon(std::span<const ShapeVertex> vertices, QRgb color) {
  QPolygonF shape;
  for (const ShapeVertex& v : vertices) shape << QPointF(double(v.x), double(v.y));
  m_painter.setBrush(QColor::fromRgba(color));
  m_painter.drawPolygon(shape);
}

void VectorCanvas::Characters(std::int64_t top, std::span<const std::int64_t> lefts,
                              const QString& characters) {
  // The family actually drawn with, so that a viewer looks for that one.
  QFont font = ChartQFont(m_font);
  font.setFamily(QFontInfo(font).family());
  const QFontMetrics metrics(font);
  m_painter.setFont(font);
  m_painter.setPen(Qt::black);
  for (qsizetype i = 0; i < characters.size(); ++i) {
    m_painter.drawText(QPointF(double(lefts[i]), double(top + metrics.ascent())), QString(characters[i]));
  }
  m_painter.setPen(Qt::NoPen);
}

}  // namespace tavorin
