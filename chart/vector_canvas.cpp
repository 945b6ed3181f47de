#include "chart/vector_canvas.h"

#include <QFontInfo>
#include <QPainter>
#include <QPolygonF>

#include <vector>

namespace tavorin {

namespace {

// Beyond the picture by this much, nothing can show.
constexpr int kMargin = 2;

struct Vertex {
  long double x, y;
};

// Sutherland-Hodgman against one side of the clip rectangle.
template <typename Inside, typename Cross>
std::vector<Vertex> ClipSide(const std::vector<Vertex>& polygon, Inside inside, Cross cross) {
  std::vector<Vertex> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vertex& a = polygon[i];
    const Vertex& b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cross(a, b));
  }
  return out;
}

}  // namespace

VectorCanvas::VectorCanvas(QPainter& painter, QSize size, const ChartFaces& faces)
    : ShapeCanvas(QRect(QPoint(0, 0), size).adjusted(-kMargin, -kMargin, kMargin, kMargin), 1, faces),
      m_painter(painter) {
  m_painter.setPen(Qt::NoPen);
  m_painter.setClipRect(QRect(QPoint(0, 0), size));
}

void VectorCanvas::FillBox(const QRect& box, QRgb color) { m_painter.fillRect(box, QColor::fromRgba(color)); }

void VectorCanvas::FillQuad(const Quad& quad, QRgb color) {
  std::vector<Vertex> polygon;
  for (int i = 0; i < 4; ++i)
    polygon.push_back({static_cast<long double>(quad.xs[i]), static_cast<long double>(quad.ys[i])});
  const long double left = m_bounds.left(), top = m_bounds.top();
  const long double right = m_bounds.right() + 1, bottom = m_bounds.bottom() + 1;
  const auto atX = [](long double x) {
    return [x](const Vertex& a, const Vertex& b) {
      return Vertex{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  const auto atY = [](long double y) {
    return [y](const Vertex& a, const Vertex& b) {
      return Vertex{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  polygon = ClipSide(
      polygon, [&](const Vertex& v) { return v.x >= left; }, atX(left));
  polygon = ClipSide(
      polygon, [&](const Vertex& v) { return v.x <= right; }, atX(right));
  polygon = ClipSide(
      polygon, [&](const Vertex& v) { return v.y >= top; }, atY(top));
  polygon = ClipSide(
      polygon, [&](const Vertex& v) { return v.y <= bottom; }, atY(bottom));
  if (polygon.size() < 3) return;
  QPolygonF shape;
  for (const Vertex& v : polygon) shape << QPointF(double(v.x), double(v.y));
  m_painter.setBrush(QColor::fromRgba(color));
  m_painter.drawPolygon(shape);
}

void VectorCanvas::DrawGlyph(const ChartFace& face, unsigned char byte, QPoint cell) {
  // The family actually drawn with, so that a viewer looks for that one.
  QFont font = ChartQFont(face.font);
  font.setFamily(QFontInfo(font).family());
  m_painter.setFont(font);
  m_painter.setPen(QColor::fromRgba(TextColor));
  m_painter.drawText(QPointF(cell.x(), cell.y() + face.ascent), QString(ChartFace::CharOf(byte)));
  m_painter.setPen(Qt::NoPen);
}

}  // namespace tavorin
