// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/shape_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavorin {

namespace {

// floor(f + 0.5) for the pen's half-widths, which never exceed the pen width. LlRint keeps
// the rounding mode; floor and a cast would each switch the x87 unit to another and back.
std::int64_t RoundHalfUp(Extended f) {
  const Extended g = f + Extended(0.5);
  const std::int64_t nearest = LlRint(g);
  return nearest - (Extended(nearest) > g ? 1 : 0);
}

// The body of the 2-pixel pen between two points that differ in both x and y, in picture
// pixels at scale k, as measured on the GDI engine the chart was made for: the pen's two
// half-widths across the line, rounded as that engine was seen to.
Quad WidePenBody(Wide x1, Wide y1, Wide x2, Wide y2, Wide k) {
  const Wide dx = x2 - x1, dy = y2 - y1;
  const Extended fdx = ToExtended(dx), fdy = ToExtended(dy);
  const Extended length = Sqrt(fdx * fdx + fdy * fdy);
  const Extended penWidth = Extended(2) * ToExtended(k);
  const Extended wx = penWidth * Fabs(fdy) / length;
  const Extended wy = penWidth * Fabs(fdx) / length;
  const Extended two(2), one(1);
  Wide narrowX = RoundHalfUp(wx / two), narrowY = RoundHalfUp(wy / two);
  Wide wideX = RoundHalfUp((wx + one) / two), wideY = RoundHalfUp((wy + one) / two);
  if (dx < 0) {
    narrowY = -narrowY;
    wideY = -wideY;
  }
  if (dy < 0) {
    std::swap(narrowX, wideX);
    std::swap(narrowY, wideY);
    narrowX = -narrowX;
    wideX = -wideX;
  }
  return {{x1 - narrowX, x1 + wideX, x2 + wideX, x2 - narrowX},
          {y1 + narrowY, y1 - wideY, y2 - wideY, y2 + narrowY}};
}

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

std::vector<Vertex> ClipQuad(const Quad& quad, const QRect& bounds) {
  std::vector<Vertex> polygon;
  polygon.reserve(4);
  for (int i = 0; i < 4; ++i) polygon.push_back({ToExtended(quad.xs[i]), ToExtended(quad.ys[i])});
  const Extended left = bounds.left(), top = bounds.top();
  const Extended right = bounds.right() + 1, bottom = bounds.bottom() + 1;
  const auto atX = [](Extended x) {
    return [x](const Vertex& a, const Vertex& b) {
      return Vertex{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  const auto atY = [](Extended y) {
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
  return polygon;
}

QRect VectorBounds(QSize size) {
  constexpr int kMargin = 2;
  return QRect(QPoint(0, 0), size).adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

void ShapeCanvas::Box(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color) {
  x0 = std::max<Wide>(x0, m_bounds.left());
  y0 = std::max<Wide>(y0, m_bounds.top());
  x1 = std::min<Wide>(x1, Wide{m_bounds.right()} + 1);
  y1 = std::min<Wide>(y1, Wide{m_bounds.bottom()} + 1);
  if (x0 >= x1 || y0 >= y1) return;
  Paint(QRect(QPoint(int(x0), int(y0)), QPoint(int(x1) - 1, int(y1) - 1)), color);
}

void ShapeCanvas::Paint(const QRect& box, QRgb color) {
  if (!m_onPaper) {
    FillBox(box, color);
  } else if (color != PaperColor) {
    m_ink.push_back(box);
    FillBox(box, color);
  } else {
    // What the paper would cover of earlier ink; elsewhere it is paper already.
    for (std::size_t i = 0, n = m_ink.size(); i < n; ++i) {
      if (const QRect part = m_ink[i] & box; !part.isEmpty()) FillBox(part, color);
    }
  }
}

void ShapeCanvas::LineTo(Point to) {
  Segment(m_position, to);
  m_position = to;
}

void ShapeCanvas::Polyline(std::span<const Point> points) {
  for (std::size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
}

void ShapeCanvas::Segment(Point from, Point to) {
  const Wide k = m_scale;
  const Wide x1 = from.x * k, y1 = from.y * k, x2 = to.x * k, y2 = to.y * k;
  if (m_penWidth <= 1) {
    // Only axis-parallel: one chart pixel thick, the end point left out.
    if (from.y == to.y) {
      if (x1 <= x2)
        Box(x1, y1, x2, y1 + k, m_penColor);
      else
        Box(x2 + k, y1, x1 + k, y1 + k, m_penColor);
    } else if (from.x == to.x) {
      if (y1 <= y2)
        Box(x1, y1, x1 + k, y2, m_penColor);
      else
        Box(x1, y2 + k, x1 + k, y1 + k, m_penColor);
    }
    return;
  }
  // A point lies on the corner between four picture pixels: blocks of 2K around both ends.
  Box(x1 - k, y1 - k, x1 + k, y1 + k, m_penColor);
  Box(x2 - k, y2 - k, x2 + k, y2 + k, m_penColor);
  if (y1 == y2) {
    Box(std::min(x1, x2), y1 - k, std::max(x1, x2), y1 + k, m_penColor);
  } else if (x1 == x2) {
    Box(x1 - k, std::min(y1, y2), x1 + k, std::max(y1, y2), m_penColor);
  } else {
    const Quad body = WidePenBody(x1, y1, x2, y2, k);
    const auto [left, right] = std::minmax_element(body.xs, body.xs + 4);
    const auto [top, bottom] = std::minmax_element(body.ys, body.ys + 4);
    if (*right >= m_bounds.left() && *left <= m_bounds.right() + 1 && *bottom >= m_bounds.top() &&
        *top <= m_bounds.bottom() + 1) {
      if (m_onPaper) {
        m_ink.push_back(QRect(
            QPoint(int(std::max<Wide>(*left, m_bounds.left())), int(std::max<Wide>(*top, m_bounds.top()))),
            QPoint(int(std::min<Wide>(*right, m_bounds.right())),
                   int(std::min<Wide>(*bottom, m_bounds.bottom())))));
      }
      FillQuad(body, m_penColor);
    }
  }
}

void ShapeCanvas::Rectangle(Point corner1, Point corner2) {
  const Wide k = m_scale;
  const Wide x0 = std::min(corner1.x, corner2.x) * k, x1 = std::max(corner1.x, corner2.x) * k;
  const Wide y0 = std::min(corner1.y, corner2.y) * k, y1 = std::max(corner1.y, corner2.y) * k;
  if (x0 == x1 || y0 == y1) return;
  if (x1 - x0 <= 2 * k || y1 - y0 <= 2 * k) {
    Box(x0, y0, x1, y1, m_penColor);
    return;
  }
  Box(x0 + k, y0 + k, x1 - k, y1 - k, m_brushColor);
  Box(x0, y0, x1, y0 + k, m_penColor);
  Box(x0, y1 - k, x1, y1, m_penColor);
  Box(x0, y0 + k, x0 + k, y1 - k, m_penColor);
  Box(x1 - k, y0 + k, x1, y1 - k, m_penColor);
}

void ShapeCanvas::TextOut(Point at, QStringView text) {
  const ChartFace& face = m_faces[m_font];
  const Wide k = m_scale, x = at.x * k, y = at.y * k, height = face.height * k;
  // Outline glyphs may reach a little past their cells: a cell's size of slack.
  if (y + 2 * height <= m_bounds.top() || y - height > m_bounds.bottom()) return;
  const Wide left = Wide{m_bounds.left()} - height, right = Wide{m_bounds.right()} + 1 + height;
  if (OutlineGlyphs(face)) {
    const Wide width = face.Width(text) * k;
    Box(x, y, std::min(x + width, right), y + height, m_brushColor);
    OutlineText(face, x, y, width, text);
    EndText();
    return;
  }
  const auto advance = [&](qsizetype i) { return face.advances[face.ByteOf(text[i])] * k; };
  // Characters [first, last) can show, the first one's cell at firstX; those after them
  // need no measuring, their cells lie past the picture.
  qsizetype first = 0;
  Wide firstX = x;
  while (first < text.size() && firstX + advance(first) <= left) {
    firstX += advance(first);
    ++first;
  }
  qsizetype last = first;
  Wide end = firstX;
  while (last < text.size() && end < right) end += advance(last++);
  Box(x, y, end, y + height, m_brushColor);
  for (qsizetype i = first; i < last; ++i) {
    DrawGlyph(face, face.ByteOf(text[i]), QPointF(int(firstX), int(y)));
    firstX += advance(i);
  }
}

void ShapeCanvas::OutlineText(const ChartFace& face, Wide x, Wide y, Wide width, QStringView text) {
  if (text.isEmpty()) return;
  const std::array<double, 256>& own = OutlineAdvances(face.font);
  // Each character's own advance, and each one that shows an equal share of what the box
  // has more (or less): every gap between two letters, blanks or not, gets one share.
  const auto shows = [&](unsigned char byte) { return !ChartFace::CharOf(byte).isSpace(); };
  Extended total(0);
  qsizetype showing = 0;
  for (const QChar c : text) {
    total = total + Extended(own[face.ByteOf(c)]);
    if (shows(face.ByteOf(c))) ++showing;
  }
  const bool allBlank = showing == 0;
  const Extended k = Extended(double(m_scale));
  const Extended share = (ToExtended(width) / k - total) / Extended(double(allBlank ? text.size() : showing));
  const Extended left = ToExtended(Wide{m_bounds.left()} - Wide{face.height} * m_scale);
  const Extended right = ToExtended(Wide{m_bounds.right()} + 1 + Wide{face.height} * m_scale);
  Extended place = ToExtended(x);
  for (const QChar c : text) {
    if (place >= right) break;
    const unsigned char byte = face.ByteOf(c);
    const Extended next = place + (Extended(own[byte]) + (allBlank || shows(byte) ? share : Extended(0))) * k;
    if (next > left) {
      const double at = double(place);
      if (m_onPaper) {
        m_ink.push_back(
            QRect(QPoint(int(std::floor(at)), int(y)),
                  QPoint(int(std::ceil(double(next))), int(y + Wide{face.height} * m_scale) - 1)) &
            m_bounds);
      }
      DrawGlyph(face, byte, QPointF(at, int(y)));
    }
    place = next;
  }
}

}  // namespace tavorin
