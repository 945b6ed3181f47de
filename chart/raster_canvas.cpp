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

namespace {

// Rows of a quadrilateral by the top-left rule, sampled at integer y: an edge owns its
// upper end, not its lower. `span(y0, y1, x0, x1)` gets each box to fill, not yet
// clipped; rows whose crossings do not move come as one box.
template <typename Int, typename Span>
void QuadRows(const Wide (&xs)[4], const Wide (&ys)[4], Wide top, Wide bottom, Span&& span) {
  struct Edge {
    Int first, last;  // rows [first, last) to walk
    EdgeWalk<Int> walk;
  };
  Edge edges[4];
  int edgeCount = 0;
  for (int i = 0; i < 4; ++i) {
    Wide xa = xs[i], ya = ys[i], xb = xs[(i + 1) % 4], yb = ys[(i + 1) % 4];
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const Wide first = std::max(ya, top), last = std::min(yb, bottom);
    if (first < last) {
      edges[edgeCount++] = {static_cast<Int>(first), static_cast<Int>(last), EdgeWalk<Int>(xa, ya, xb, yb, first)};
    }
  }
  const Int end = static_cast<Int>(bottom);
  for (Int y = static_cast<Int>(top); y < end;) {
    Int run = end - y;
    Int crossings[4];
    int count = 0;
    for (int e = 0; e < edgeCount; ++e) {
      const Edge& edge = edges[e];
      if (y < edge.first) {
        run = std::min(run, edge.first - y);
        continue;
      }
      if (y >= edge.last) continue;
      run = edge.walk.RowsUnchanged(std::min(run, edge.last - y));
      const Int x = edge.walk.CeilX();
      int j = count++;  // insertion sort: at most four
      for (; j > 0 && crossings[j - 1] > x; --j) crossings[j] = crossings[j - 1];
      crossings[j] = x;
    }
    for (int k = 0; k + 1 < count; k += 2) span(y, y + run, crossings[k], crossings[k + 1]);
    for (int e = 0; e < edgeCount; ++e) {
      if (y >= edges[e].first && y < edges[e].last) edges[e].walk.Advance(run);
    }
    y += run;
  }
}

}  // namespace

void RasterCanvas::FillQuad(const Wide (&xs)[4], const Wide (&ys)[4]) {
  const Wide top = std::max<Wide>(*std::min_element(ys, ys + 4), 0);
  const Wide bottom = std::min<Wide>(*std::max_element(ys, ys + 4), m_height);
  if (top >= bottom) return;

  constexpr Wide kNarrowLimit = Wide{1} << 61;
  const auto narrow = [&](Wide v) { return v > -kNarrowLimit && v < kNarrowLimit; };
  if (std::all_of(xs, xs + 4, narrow) && std::all_of(ys, ys + 4, narrow)) {
    QuadRows<std::int64_t>(xs, ys, top, bottom,
                           [this](std::int64_t y0, std::int64_t y1, std::int64_t x0, std::int64_t x1) {
                             x0 = std::max<std::int64_t>(x0, 0);
                             x1 = std::min<std::int64_t>(x1, m_width);
                             for (auto y = y0; x0 < x1 && y < y1; ++y) {
                               QRgb* row = Row(static_cast<int>(y));
                               std::fill(row + x0, row + x1, m_penColor);
                             }
                           });
  } else {
    QuadRows<Wide>(xs, ys, top, bottom,
                   [this](Wide y0, Wide y1, Wide x0, Wide x1) { FillBox(x0, y0, x1, y1, m_penColor); });
  }
}

void RasterCanvas::Rectangle(Point corner1, Point corner2) {
  const Wide x0 = std::min(corner1.x, corner2.x), x1 = std::max(corner1.x, corner2.x);
  const Wide y0 = std::min(corner1.y, corner2.y), y1 = std::max(corner1.y, corner2.y);
  if (x0 == x1 || y0 == y1) return;
  // Top and bottom rows in the pen, then each row between: pen, brush, pen.
  FillBox(x0, y0, x1, y0 + 1, m_penColor);
  FillBox(x0, y1 - 1, x1, y1, m_penColor);
  const Wide top = std::max<Wide>(y0 + 1, 0), bottom = std::min<Wide>(y1 - 1, m_height);
  if (top >= bottom || x1 <= 0 || x0 >= m_width) return;
  const int left = static_cast<int>(std::max<Wide>(x0, 0));
  const int right = static_cast<int>(std::min<Wide>(x1, m_width));  // exclusive
  const int innerLeft = static_cast<int>(std::max<Wide>(x0 + 1, 0));
  const int innerRight = static_cast<int>(std::min<Wide>(x1 - 1, m_width));
  const bool leftSide = x0 >= 0, rightSide = x1 - 1 < m_width && x1 - 1 > x0;
  for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
    QRgb* row = Row(y);
    if (innerLeft < innerRight) std::fill(row + innerLeft, row + innerRight, m_brushColor);
    if (leftSide) row[left] = m_penColor;
    if (rightSide) row[right - 1] = m_penColor;
  }
}

std::int64_t RasterCanvas::TextWidth(QStringView text) { return TextAdvance(m_font, text); }

void RasterCanvas::TextOut(Point at, QStringView text) {
  if (text.isEmpty()) return;
  if (text.size() <= MaxCachedLabelLength) {
    Blit(CachedLabel(m_font, text.toString()), at);
    return;
  }
  // A long text: render only what the image shows of it.
  const Wide left = -Wide{at.x}, right = m_width - Wide{at.x};
  const Wide limit = Wide{1} << 62;
  Blit(RenderLabelPart(m_font, text, static_cast<std::int64_t>(std::clamp(left, -limit, limit)),
                       static_cast<std::int64_t>(std::clamp(right, -limit, limit))),
       at);
}

void RasterCanvas::Blit(const RenderedLabel& label, Point at) {
  const Wide x = at.x, y = at.y;
  if (x + label.right <= 0 || x + label.left >= m_width || y + label.bottom <= 0 || y + label.top >= m_height) {
    return;
  }
  FillBox(x, y, x + label.advance, y + label.height, 0xffffffff);
  const Wide runX = x + label.originX;
  const bool inside = x + label.left >= 0 && x + label.right <= m_width && y + label.top >= 0 &&
                      y + label.bottom <= m_height;
  if (inside) {
    // The usual case: plain int offsets.
    const int dx = static_cast<int>(runX), dy = static_cast<int>(y);
    for (const LabelRun& run : label.runs) {
      QRgb* row = Row(dy + run.y) + dx;
      if (run.opaque) {
        std::fill(row + run.x0, row + run.x1, run.color);
      } else {
        for (int column = run.x0; column < run.x1; ++column) row[column] = Blend(run.color, row[column]);
      }
    }
    return;
  }
  for (const LabelRun& run : label.runs) {
    const Wide row = y + run.y;
    if (row < 0 || row >= m_height) continue;
    const Wide x0 = std::max<Wide>(runX + run.x0, 0);
    const Wide x1 = std::min<Wide>(runX + run.x1, m_width);
    for (Wide column = x0; column < x1; ++column) {
      QRgb& target = Row(static_cast<int>(row))[static_cast<int>(column)];
      target = run.opaque ? run.color : Blend(run.color, target);
    }
  }
}

}  // namespace tavorin
