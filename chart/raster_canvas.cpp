#include "chart/raster_canvas.h"

#include "chart/label_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavorin {

namespace {

constexpr Wide Abs(Wide v) { return v < 0 ? -v : v; }

// Steps t in [0, count) of a walk start + t * direction that land in [0, limit).
std::pair<Wide, Wide> StepsInside(Wide start, int direction, Wide count, int limit) {
  Wide first = 0;
  Wide last = count;  // exclusive
  if (direction > 0) {
    first = std::max<Wide>(first, -start);
    last = std::min<Wide>(last, limit - start);
  } else {
    first = std::max<Wide>(first, start - limit + 1);
    last = std::min<Wide>(last, start + 1);
  }
  return {first, last};
}

int RoundHalfUp(long double f) { return static_cast<int>(std::floor(f + 0.5L)); }

QRgb Blend(QRgb source, QRgb destination) {
  // `source` is premultiplied.
  const int keep = 255 - qAlpha(source);
  const auto channel = [&](int s, int d) { return s + (d * keep + 127) / 255; };
  return qRgb(channel(qRed(source), qRed(destination)), channel(qGreen(source), qGreen(destination)),
              channel(qBlue(source), qBlue(destination)));
}

}  // namespace

RasterCanvas::RasterCanvas(QImage& image)
    : m_bits(image.bits()),
      m_stride(image.bytesPerLine()),
      m_width(image.width()),
      m_height(image.height()) {
  Q_ASSERT(image.depth() == 32);
}

void RasterCanvas::FillBox(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color) {
  x0 = std::max<Wide>(x0, 0);
  y0 = std::max<Wide>(y0, 0);
  x1 = std::min<Wide>(x1, m_width);
  y1 = std::min<Wide>(y1, m_height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
    QRgb* row = Row(y);
    std::fill(row + static_cast<int>(x0), row + static_cast<int>(x1), color);
  }
}

void RasterCanvas::PutPixel(Wide x, Wide y, QRgb color) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  Row(static_cast<int>(y))[static_cast<int>(x)] = color;
}

void RasterCanvas::LineTo(Point to) {
  Segment(m_position, to);
  m_position = to;
}

void RasterCanvas::Polyline(std::span<const Point> points) {
  for (std::size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
}

void RasterCanvas::Segment(Point from, Point to) {
  if (m_penWidth <= 1) {
    ThinSegment(from, to);
  } else {
    WideSegment(from, to);
  }
}

void RasterCanvas::ThinSegment(Point from, Point to) {
  const Wide x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  if (y1 == y2) {
    if (x1 < x2) FillBox(x1, y1, x2, y1 + 1, m_penColor);
    if (x1 > x2) FillBox(x2 + 1, y1, x1 + 1, y1 + 1, m_penColor);
    return;
  }
  if (x1 == x2) {
    if (y1 < y2) FillBox(x1, y1, x1 + 1, y2, m_penColor);
    if (y1 > y2) FillBox(x1, y2 + 1, x1 + 1, y1 + 1, m_penColor);
    return;
  }
  // Diagonal: one pixel per step along the major axis, the end point left out.
  // The chart itself draws none.
  const Wide dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = Abs(dx) >= Abs(dy);
  const Wide steps = xMajor ? Abs(dx) : Abs(dy);
  const int direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const auto [first, last] =
      StepsInside(xMajor ? x1 : y1, direction, steps, xMajor ? m_width : m_height);
  for (Wide t = first; t < last; ++t) {
    const Wide major = t * direction;
    const Wide minor = RoundMulDiv(t, xMajor ? dy : dx, steps);
    if (xMajor) {
      PutPixel(x1 + major, y1 + minor, m_penColor);
    } else {
      PutPixel(x1 + minor, y1 + major, m_penColor);
    }
  }
}

void RasterCanvas::WideSegment(Point from, Point to) {
  const Wide x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  FillBox(x1 - 1, y1 - 1, x1 + 1, y1 + 1, m_penColor);
  FillBox(x2 - 1, y2 - 1, x2 + 1, y2 + 1, m_penColor);
  if (y1 == y2) {
    FillBox(std::min(x1, x2), y1 - 1, std::max(x1, x2), y1 + 1, m_penColor);
    return;
  }
  if (x1 == x2) {
    FillBox(x1 - 1, std::min(y1, y2), x1 + 1, std::max(y1, y2), m_penColor);
    return;
  }
  // The pen's two half-widths across the line, rounded as the GDI engine was seen to.
  const Wide dx = x2 - x1, dy = y2 - y1;
  const long double fdx = static_cast<long double>(dx), fdy = static_cast<long double>(dy);
  const long double length = std::sqrt(fdx * fdx + fdy * fdy);
  const long double wx = 2 * std::fabs(fdy) / length;
  const long double wy = 2 * std::fabs(fdx) / length;
  Wide narrowX = RoundHalfUp(wx / 2), narrowY = RoundHalfUp(wy / 2);
  Wide wideX = RoundHalfUp((wx + 1) / 2), wideY = RoundHalfUp((wy + 1) / 2);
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
  const Wide xs[4] = {x1 - narrowX, x1 + wideX, x2 + wideX, x2 - narrowX};
  const Wide ys[4] = {y1 + narrowY, y1 - wideY, y2 - wideY, y2 + narrowY};
  FillQuad(xs, ys);
}

void RasterCanvas::FillQuad(const Wide (&xs)[4], const Wide (&ys)[4]) {
  const Wide top = std::max<Wide>(*std::min_element(ys, ys + 4), 0);
  const Wide bottom = std::min<Wide>(*std::max_element(ys, ys + 4), m_height);
  for (Wide y = top; y < bottom; ++y) {
    // Each row is sampled at its integer y; an edge owns its upper end, not its lower.
    Wide crossings[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
      Wide xa = xs[i], ya = ys[i], xb = xs[(i + 1) % 4], yb = ys[(i + 1) % 4];
      if (ya == yb) continue;
      if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
      }
      if (y < ya || y >= yb) continue;
      crossings[count++] = xa + CeilMulDiv(y - ya, xb - xa, yb - ya);
    }
    // At most four: insertion sort.
    for (int k = 1; k < count; ++k) {
      for (int j = k; j > 0 && crossings[j - 1] > crossings[j]; --j) std::swap(crossings[j - 1], crossings[j]);
    }
    for (int k = 0; k + 1 < count; k += 2) FillBox(crossings[k], y, crossings[k + 1], y + 1, m_penColor);
  }
}

void RasterCanvas::Rectangle(Point corner1, Point corner2) {
  const Wide x0 = std::min(corner1.x, corner2.x), x1 = std::max(corner1.x, corner2.x);
  const Wide y0 = std::min(corner1.y, corner2.y), y1 = std::max(corner1.y, corner2.y);
  if (x0 == x1 || y0 == y1) return;
  FillBox(x0, y0, x1, y0 + 1, m_penColor);
  FillBox(x0, y1 - 1, x1, y1, m_penColor);
  FillBox(x0, y0 + 1, x0 + 1, y1 - 1, m_penColor);
  FillBox(x1 - 1, y0 + 1, x1, y1 - 1, m_penColor);
  FillBox(x0 + 1, y0 + 1, x1 - 1, y1 - 1, m_brushColor);
}

std::int64_t RasterCanvas::TextWidth(QStringView text) {
  if (text.isEmpty()) return 0;
  return Label(m_font, text.toString()).advance;
}

void RasterCanvas::TextOut(Point at, QStringView text) {
  if (text.isEmpty()) return;
  const QString string = text.toString();
  const RenderedLabel& label = Label(m_font, string);
  const Wide reach = label.margin;
  const Wide height = LabelHeight(m_font);
  if (Wide{at.x} + label.advance + reach <= 0 || Wide{at.x} - reach >= m_width ||
      Wide{at.y} + height + reach <= 0 || Wide{at.y} - reach >= m_height) {
    return;
  }
  if (label.whole) {
    Blit(label, at);
    return;
  }
  // Too wide to keep: render only what the image shows of it.
  const QRect visible(static_cast<int>(-at.x), static_cast<int>(-at.y), m_width, m_height);
  Blit(RenderLabelPart(m_font, string, visible), at);
}

void RasterCanvas::Blit(const RenderedLabel& label, Point at) {
  const QRect& area = label.area;
  for (int row = 0; row < area.height(); ++row) {
    const Wide y = Wide{at.y} + area.top() + row;
    if (y < 0 || y >= m_height) continue;
    const QRgb* source = reinterpret_cast<const QRgb*>(label.image.constScanLine(row));
    QRgb* destination = Row(static_cast<int>(y));
    const Wide x0 = Wide{at.x} + area.left();
    const int first = static_cast<int>(std::clamp<Wide>(-x0, 0, area.width()));
    const int last = static_cast<int>(std::clamp<Wide>(m_width - x0, 0, area.width()));
    for (int col = first; col < last; ++col) {
      const QRgb pixel = source[col];
      const int alpha = qAlpha(pixel);
      if (alpha == 0) continue;
      QRgb& target = destination[static_cast<int>(x0) + col];
      target = alpha == 255 ? pixel : Blend(pixel, target);
    }
  }
}

}  // namespace tavorin
