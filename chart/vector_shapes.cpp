#include "chart/vector_shapes.h"

#include "chart/label_cache.h"
#include "chart/wide_pen.h"

#include <algorithm>

namespace tavorin {

namespace {

// Beyond the picture by this much, nothing can show.
constexpr Wide kMargin = 2;

// Sutherland-Hodgman against one side of the clip rectangle.
template <typename Inside, typename Cross>
std::vector<ShapeVertex> ClipSide(const std::vector<ShapeVertex>& polygon, Inside inside, Cross cross) {
  std::vector<ShapeVertex> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const ShapeVertex& a = polygon[i];
    const ShapeVertex& b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cross(a, b));
  }
  return out;
}

}  // namespace

void VectorShapes::FillBox(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color) {
  x0 = std::max<Wide>(x0, -kMargin);
  y0 = std::max<Wide>(y0, -kMargin);
  x1 = std::min<Wide>(x1, m_size.width() + kMargin);
  y1 = std::min<Wide>(y1, m_size.height() + kMargin);
  if (x0 >= x1 || y0 >= y1) return;
  Box(int(x0), int(y0), int(x1 - x0), int(y1 - y0), color);
}

void VectorShapes::FillQuad(const Wide (&xs)[4], const Wide (&ys)[4], QRgb color) {
  std::vector<ShapeVertex> polygon;
  for (int i = 0; i < 4; ++i)
    polygon.push_back({static_cast<long double>(xs[i]), static_cast<long double>(ys[i])});
  const long double left = -kMargin, top = -kMargin;
  const long double right = m_size.width() + kMargin, bottom = m_size.height() + kMargin;
  const auto atX = [](long double x) {
    return [x](const ShapeVertex& a, const ShapeVertex& b) {
      return ShapeVertex{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  const auto atY = [](long double y) {
    return [y](const ShapeVertex& a, const ShapeVertex& b) {
      return ShapeVertex{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  polygon = ClipSide(
      polygon, [&](const ShapeVertex& v) { return v.x >= left; }, atX(left));
  polygon = ClipSide(
      polygon, [&](const ShapeVertex& v) { return v.x <= right; }, atX(right));
  polygon = ClipSide(
      polygon, [&](const ShapeVertex& v) { return v.y >= top; }, atY(top));
  polygon = ClipSide(
      polygon, [&](const ShapeVertex& v) { return v.y <= bottom; }, atY(bottom));
  if (polygon.size() < 3) return;
  Polygon(polygon, color);
}

void VectorShapes::Segment(Point from, Point to) {
  const Wide x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  if (m_penWidth > 1) {
    const WidePenShape shape = WidePen(x1, y1, x2, y2, 1);
    for (int i = 0; i < shape.boxCount; ++i) {
      const PixelBox& box = shape.boxes[i];
      FillBox(box.x0, box.y0, box.x1, box.y1, m_penColor);
    }
    if (shape.hasQuad) FillQuad(shape.xs, shape.ys, m_penColor);
    return;
  }
  if (x1 == x2 || y1 == y2) {
    const PixelBox box = ThinLineBox(x1, y1, x2, y2);
    FillBox(box.x0, box.y0, box.x1, box.y1, m_penColor);
  } else {
    // A slanted hair line, one pixel thick along its minor axis; the chart draws none.
    const bool xMajor = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
    const Wide xs[4] = {x1, x2, x2 + (xMajor ? 0 : 1), x1 + (xMajor ? 0 : 1)};
    const Wide ys[4] = {y1, y2, y2 + (xMajor ? 1 : 0), y1 + (xMajor ? 1 : 0)};
    FillQuad(xs, ys, m_penColor);
  }
}

void VectorShapes::Rectangle(Point corner1, Point corner2) {
  const Wide x0 = std::min(corner1.x, corner2.x), x1 = std::max(corner1.x, corner2.x);
  const Wide y0 = std::min(corner1.y, corner2.y), y1 = std::max(corner1.y, corner2.y);
  if (x0 == x1 || y0 == y1) return;
  FillBox(x0, y0, x1, y1, m_penColor);
  if (x1 - x0 > 2 && y1 - y0 > 2) FillBox(x0 + 1, y0 + 1, x1 - 1, y1 - 1, m_brushColor);
}

std::int64_t VectorShapes::TextWidth(QStringView text) { return TextAdvance(m_font, text); }

void VectorShapes::TextOut(Point at, QStringView text) {
  if (text.isEmpty()) return;
  const Wide x = at.x, y = at.y;
  const int height = LabelHeight(m_font);
  FillBox(x, y, x + TextAdvance(m_font, text), y + height, 0xffffffff);
  if (y + 2 * height <= 0 || y - height >= m_size.height()) return;
  // One character at a time at its measured place, as the raster canvas does; only those
  // that can show.
  std::vector<std::int64_t> lefts;
  QString characters;
  Wide left = x;
  for (const QChar c : text) {
    const int advance = static_cast<int>(TextAdvance(m_font, QStringView(&c, 1)));
    if (left > m_size.width() + height) break;
    if (left + advance + height > 0) {
      lefts.push_back(static_cast<std::int64_t>(left));
      characters += c;
    }
    left += advance;
  }
  if (!lefts.empty()) Characters(at.y, lefts, characters);
}

}  // namespace tavorin
