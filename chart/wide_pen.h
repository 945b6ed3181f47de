#pragma once

#include "chart/wide_int.h"

namespace tavorin {

// Half-open box [x0, x1) x [y0, y1) of image pixels.
struct PixelBox {
  Wide x0, y0, x1, y1;
};

// What the 2-pixel pen paints for a line from (x1, y1) to (x2, y2), as measured on the GDI
// engine the chart was made for, K times larger at scale K (coordinates in image pixels,
// a chart point on the corner between four of them): a 2K x 2K block at each end, and
// between them a box for an axis-parallel line or else a quadrilateral, to be filled by
// the top-left rule.
struct WidePenShape {
  PixelBox boxes[3];
  int boxCount = 0;
  bool hasQuad = false;
  Wide xs[4] = {}, ys[4] = {};
};

WidePenShape WidePen(Wide x1, Wide y1, Wide x2, Wide y2, Wide scale);

// What the 1-pixel pen paints for a horizontal or vertical line, in chart pixels: from
// (x1, y1) up to, not including, (x2, y2). Nothing for a point; not for slanted lines.
inline PixelBox ThinLineBox(Wide x1, Wide y1, Wide x2, Wide y2) {
  if (y1 == y2) return x1 <= x2 ? PixelBox{x1, y1, x2, y1 + 1} : PixelBox{x2 + 1, y1, x1 + 1, y1 + 1};
  return y1 <= y2 ? PixelBox{x1, y1, x1 + 1, y2} : PixelBox{x1, y2 + 1, x1 + 1, y1 + 1};
}

}  // namespace tavorin
