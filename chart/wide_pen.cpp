#include "chart/wide_pen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavorin {

namespace {

Wide RoundHalfUp(long double f) { return static_cast<Wide>(std::floor(f + 0.5L)); }

}  // namespace

WidePenShape WidePen(Wide x1, Wide y1, Wide x2, Wide y2, Wide k) {
  WidePenShape shape;
  shape.boxes[shape.boxCount++] = {x1 - k, y1 - k, x1 + k, y1 + k};
  shape.boxes[shape.boxCount++] = {x2 - k, y2 - k, x2 + k, y2 + k};
  if (y1 == y2) {
    shape.boxes[shape.boxCount++] = {std::min(x1, x2), y1 - k, std::max(x1, x2), y1 + k};
    return shape;
  }
  if (x1 == x2) {
    shape.boxes[shape.boxCount++] = {x1 - k, std::min(y1, y2), x1 + k, std::max(y1, y2)};
    return shape;
  }
  // The pen's two half-widths across the line, rounded as the GDI engine was seen to.
  const Wide dx = x2 - x1, dy = y2 - y1;
  const long double fdx = static_cast<long double>(dx), fdy = static_cast<long double>(dy);
  const long double length = std::sqrt(fdx * fdx + fdy * fdy);
  const long double penWidth = 2.0L * static_cast<long double>(k);
  const long double wx = penWidth * std::fabs(fdy) / length;
  const long double wy = penWidth * std::fabs(fdx) / length;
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
  shape.hasQuad = true;
  const Wide xs[4] = {x1 - narrowX, x1 + wideX, x2 + wideX, x2 - narrowX};
  const Wide ys[4] = {y1 + narrowY, y1 - wideY, y2 - wideY, y2 + narrowY};
  std::copy(xs, xs + 4, shape.xs);
  std::copy(ys, ys + 4, shape.ys);
  return shape;
}

}  // namespace tavorin
