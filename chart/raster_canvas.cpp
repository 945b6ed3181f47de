#include "chart/raster_canvas.h"

#include "chart/label_cache.h"
#include "chart/wide_pen.h"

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

QRgb Blend(QRgb source, QRgb destination) {
  // `source` is premultiplied.
  const int keep = 255 - qAlpha(source);
  const auto channel = [&](int s, int d) { return s + (d * keep + 127) / 255; };
  return qRgb(channel(qRed(source), qRed(destination)), channel(qGreen(source), qGreen(destination)),
              channel(qBlue(source), qBlue(destination)));
}

}  // namespace

RasterCanvas::RasterCanvas(QImage& image, int scale)
    : m_bits(image.bits()),
      m_stride(image.bytesPerLine()),
      m_width(image.width()),
      m_height(image.height()),
      m_scale(scale) {
  Q_ASSERT(image.depth() == 32 && scale >= 1);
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

void RasterCanvas::Segment(Point from, Point to) {
  if (m_penWidth <= 1) {
    ThinSegment(from, to);
  } else {
    WideSegment(from, to);
  }
}

void RasterCanvas::ThinSegment(Point from, Point to) {
  const Wide x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  if (x1 == x2 || y1 == y2) {
    const PixelBox box = ThinLineBox(x1, y1, x2, y2);
    FillChartBox(box.x0, box.y0, box.x1, box.y1, m_penColor);
    return;
  }
  // Diagonal: one pixel per step along the major axis, the end point left out.
  // The chart itself draws none.
  const Wide dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = Abs(dx) >= Abs(dy);
  const Wide steps = xMajor ? Abs(dx) : Abs(dy);
  const int direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int limit = (xMajor ? m_width : m_height) / m_scale + 1;  // chart pixels that can show
  const auto [first, last] = StepsInside(xMajor ? x1 : y1, direction, steps, limit);
  for (Wide t = first; t < last; ++t) {
    const Wide major = t * direction;
    const Wide minor = RoundMulDiv(t, xMajor ? dy : dx, steps);
    const Wide x = xMajor ? x1 + major : x1 + minor, y = xMajor ? y1 + minor : y1 + major;
    FillChartBox(x, y, x + 1, y + 1, m_penColor);
  }
}

void RasterCanvas::WideSegment(Point from, Point to) {
  const Wide k = m_scale;
  const WidePenShape shape = WidePen(from.x * k, from.y * k, to.x * k, to.y * k, k);
  for (int i = 0; i < shape.boxCount; ++i) {
    const PixelBox& box = shape.boxes[i];
    FillBox(box.x0, box.y0, box.x1, box.y1, m_penColor);
  }
  if (shape.hasQuad) FillQuad(shape.xs, shape.ys);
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
      edges[edgeCount++] = {static_cast<Int>(first), static_cast<Int>(last),
                            EdgeWalk<Int>(xa, ya, xb, yb, first)};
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
  const Wide k = m_scale;
  const Wide x0 = std::min(corner1.x, corner2.x) * k, x1 = std::max(corner1.x, corner2.x) * k;
  const Wide y0 = std::min(corner1.y, corner2.y) * k, y1 = std::max(corner1.y, corner2.y) * k;
  if (x0 == x1 || y0 == y1) return;
  // Top and bottom in the pen, then each row between: pen, brush, pen.
  FillBox(x0, y0, x1, y0 + k, m_penColor);
  FillBox(x0, y1 - k, x1, y1, m_penColor);
  const Wide top = std::max<Wide>(y0 + k, 0), bottom = std::min<Wide>(y1 - k, m_height);
  if (top >= bottom || x1 <= 0 || x0 >= m_width) return;
  const auto clip = [this](Wide x) { return static_cast<int>(std::clamp<Wide>(x, 0, m_width)); };
  const int leftFrom = clip(x0), leftTo = clip(x0 + k);
  const int innerFrom = clip(x0 + k), innerTo = clip(x1 - k);
  const int rightFrom = clip(std::max(x1 - k, x0)), rightTo = clip(x1);
  for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
    QRgb* row = Row(y);
    if (innerFrom < innerTo) std::fill(row + innerFrom, row + innerTo, m_brushColor);
    // The sides are K pixels wide: too short for a vectorised fill to pay.
    for (int x = leftFrom; x < leftTo; ++x) row[x] = m_penColor;
    for (int x = rightFrom; x < rightTo; ++x) row[x] = m_penColor;
  }
}

// Layout measures in chart pixels, at the chart's own font size, whatever the scale.
std::int64_t RasterCanvas::TextWidth(QStringView text) { return TextAdvance(m_font, text); }

void RasterCanvas::TextOut(Point at, QStringView text) {
  if (text.isEmpty()) return;
  if (text.size() <= MaxCachedLabelLength) {
    Blit(CachedLabel(m_font, m_scale, text.toString()), at);
    return;
  }
  // A long text: render only what the image shows of it.
  const Wide left = -Wide{at.x} * m_scale, right = m_width - Wide{at.x} * m_scale;
  const Wide limit = Wide{1} << 62;
  Blit(RenderLabelPart(m_font, m_scale, text, static_cast<std::int64_t>(std::clamp(left, -limit, limit)),
                       static_cast<std::int64_t>(std::clamp(right, -limit, limit))),
       at);
}

void RasterCanvas::Blit(const RenderedLabel& label, Point at) {
  const Wide x = Wide{at.x} * m_scale, y = Wide{at.y} * m_scale;
  if (x + label.right <= 0 || x + label.left >= m_width || y + label.bottom <= 0 ||
      y + label.top >= m_height) {
    return;
  }
  FillBox(x, y, x + label.advance, y + label.height, 0xffffffff);
  const Wide runX = x + label.originX;
  const bool inside =
      x + label.left >= 0 && x + label.right <= m_width && y + label.top >= 0 && y + label.bottom <= m_height;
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
