// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/raster_canvas.h"

#include <algorithm>
#include <bit>

namespace tavorin {

namespace {

// Adds `value` to the ascending values[0, count): an insertion sort of at most six.
void InsertSorted(Wide* values, int& count, Wide value) {
  int j = count++;
  for (; j > 0 && values[j - 1] > value; --j) values[j] = values[j - 1];
  values[j] = value;
}

}  // namespace

RasterCanvas::RasterCanvas(QImage& image, int scale, const ChartFaces& faces)
    : ShapeCanvas(image.rect(), scale, faces),
      m_image(image),
      m_bits(image.bits()),
      m_stride(image.bytesPerLine()) {
  Q_ASSERT(image.depth() == 32 && scale >= 1);
}

void RasterCanvas::FillBox(const QRect& box, QRgb color) {
  FillRows(box.left(), box.top(), box.width(), box.height(), color);
}

void RasterCanvas::FillQuad(const Quad& quad, QRgb color) {
  // Sampled at integer rows; an edge owns its upper end, not its lower, and a row's
  // pixels from the ceiling of one crossing up to the ceiling of the other.
  const Wide top = std::max<Wide>(*std::min_element(quad.ys, quad.ys + 4), 0);
  const Wide bottom = std::min<Wide>(*std::max_element(quad.ys, quad.ys + 4), m_bounds.height());
  struct Edge {
    Wide xa, ya, xb, yb;  // ya < yb
  };
  Edge edges[4];
  int edgeCount = 0;
  // Bands between the rows of the corners: in each the same edges cross every row.
  Wide bands[6] = {top};
  int bandCount = 1;
  for (int i = 0; i < 4; ++i) {
    Wide xa = quad.xs[i], ya = quad.ys[i], xb = quad.xs[(i + 1) % 4], yb = quad.ys[(i + 1) % 4];
    if (ya > top && ya < bottom) InsertSorted(bands, bandCount, ya);
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    edges[edgeCount++] = {xa, ya, xb, yb};
  }
  InsertSorted(bands, bandCount, bottom);

  // A convex quadrilateral: two of its edges cross every row of a band.
  for (int b = 0; b + 1 < bandCount; ++b) {
    const Wide first = bands[b], last = bands[b + 1];
    if (first == last) continue;
    EdgeWalk walks[2];
    int count = 0;
    bool steady = true;
    for (int e = 0; e < edgeCount && count < 2; ++e) {
      const Edge& edge = edges[e];
      if (edge.ya > first || edge.yb < last) continue;
      walks[count] = EdgeWalk(edge.xa, edge.ya, edge.xb, edge.yb, first);
      // A straight edge that crosses the band's first and last rows at the same pixel
      // crosses every row between there too.
      steady = steady && walks[count].SameCeilAfter(last - 1 - first);
      ++count;
    }
    if (count < 2) continue;
    for (int y = int(first); y < int(last);) {
      Wide x0 = walks[0].CeilX(), x1 = walks[1].CeilX();
      if (x0 > x1) std::swap(x0, x1);
      // Clamped at both ends: a crossing far outside the picture does not fit an int.
      const int left = int(std::clamp<Wide>(x0, 0, m_bounds.width()));
      const int right = int(std::clamp<Wide>(x1, 0, m_bounds.width()));
      const int rows = steady ? int(last) - y : 1;
      if (left < right) FillRows(left, y, right - left, rows, color);
      walks[0].NextRow();
      walks[1].NextRow();
      y += rows;
    }
  }
}

void RasterCanvas::DrawGlyph(const ChartFace& face, unsigned char byte, QPointF place) {
  if (OutlineGlyphs(face)) {
    DrawOutlineGlyph(face, byte, place);
    return;
  }
  const QPoint cell = place.toPoint();
  // Row masks, bit x for column x, cut to the columns [cutLeft, cutRight) inside the image.
  const int firstRow = std::max(0, -cell.y()), lastRow = std::min(face.height, m_bounds.height() - cell.y());
  const int cutLeft = std::max(0, -cell.x()), cutRight = std::min(32, m_bounds.width() - cell.x());
  if (cutLeft >= cutRight) return;
  const std::uint32_t inside = (cutRight == 32 ? ~0u : (1u << cutRight) - 1) & (~0u << cutLeft);
  const int bold = face.emboldened ? 1 : 0;
  const std::uint32_t* rows = face.strike->Rows(byte);
  for (int y = firstRow; y < lastRow; ++y) {
    QRgb* row = Row(cell.y() + y);
    for (std::uint32_t mask = (rows[y] | rows[y] << bold) & inside; mask; mask &= mask - 1)
      row[cell.x() + std::countr_zero(mask)] = TextColor;
  }
}

void RasterCanvas::DrawOutlineGlyph(const ChartFace& face, unsigned char byte, QPointF cell) {
  if (!m_painter) {
    m_painter.emplace(&m_image);
    m_painter->setPen(QColor::fromRgba(TextColor));
    m_bits = m_image.bits();  // the painter may have detached a shared image
  }
  m_painter->setFont(ChartQFont(face.font, m_scale));
  m_painter->drawText(QPointF(cell.x(), cell.y() + face.ascent * m_scale), QString(ChartFace::CharOf(byte)));
}

}  // namespace tavorin
