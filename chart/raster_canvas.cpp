#include "chart/raster_canvas.h"

#include "chart/cp1250_table.h"

#include <algorithm>
#include <bit>

namespace tavorin {

RasterCanvas::RasterCanvas(QImage& image, int scale, const ChartFaces& faces)
    : ShapeCanvas(image.rect(), scale, faces),
      m_image(image),
      m_bits(image.bits()),
      m_stride(image.bytesPerLine()) {
  Q_ASSERT(image.depth() == 32 && scale >= 1);
}

void RasterCanvas::FillBox(const QRect& box, QRgb color) {
  for (int y = box.top(); y <= box.bottom(); ++y)
    std::fill(Row(y) + box.left(), Row(y) + box.right() + 1, color);
}

void RasterCanvas::FillQuad(const Quad& quad, QRgb color) {
  // Sampled at integer rows; an edge owns its upper end, not its lower, and a row's
  // pixels from the ceiling of one crossing up to the ceiling of the next.
  const Wide top = std::max<Wide>(*std::min_element(quad.ys, quad.ys + 4), 0);
  const Wide bottom = std::min<Wide>(*std::max_element(quad.ys, quad.ys + 4), m_bounds.height());
  struct Edge {
    Wide first, last;  // rows [first, last)
    EdgeWalk walk;
  };
  Edge edges[4];
  int edgeCount = 0;
  for (int i = 0; i < 4; ++i) {
    Wide xa = quad.xs[i], ya = quad.ys[i], xb = quad.xs[(i + 1) % 4], yb = quad.ys[(i + 1) % 4];
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const Wide first = std::max(ya, top), last = std::min(yb, bottom);
    if (first < last) edges[edgeCount++] = {first, last, EdgeWalk(xa, ya, xb, yb, first)};
  }
  for (Wide y = top; y < bottom; ++y) {
    Wide crossings[4];
    int count = 0;
    for (int e = 0; e < edgeCount; ++e) {
      Edge& edge = edges[e];
      if (y < edge.first || y >= edge.last) continue;
      const Wide x = edge.walk.CeilX();
      edge.walk.NextRow();
      int j = count++;  // insertion sort: at most four
      for (; j > 0 && crossings[j - 1] > x; --j) crossings[j] = crossings[j - 1];
      crossings[j] = x;
    }
    QRgb* row = Row(int(y));
    for (int c = 0; c + 1 < count; c += 2) {
      const Wide x0 = std::max<Wide>(crossings[c], 0),
                 x1 = std::min<Wide>(crossings[c + 1], m_bounds.width());
      if (x0 < x1) std::fill(row + int(x0), row + int(x1), color);
    }
  }
}

void RasterCanvas::DrawGlyph(const ChartFace& face, unsigned char byte, QPoint cell) {
  if (!face.strike || m_scale != 1) {
    DrawOutlineGlyph(face, byte, cell);
    return;
  }
  // Row masks, bit x for column x, cut to the image.
  const int width = m_bounds.width();
  const int firstRow = std::max(0, -cell.y()), lastRow = std::min(face.height, m_bounds.height() - cell.y());
  const std::uint32_t* rows = face.strike->Rows(byte);
  const int cutLeft = std::max(0, -cell.x());
  if (cutLeft >= 32) return;
  for (int y = firstRow; y < lastRow; ++y) {
    std::uint32_t mask = (rows[y] | (face.emboldened ? rows[y] << 1 : 0)) >> cutLeft << cutLeft;
    QRgb* row = Row(cell.y() + y);
    while (mask) {
      const int x = cell.x() + std::countr_zero(mask);
      mask &= mask - 1;
      if (x >= width) break;
      row[x] = TextColor;
    }
  }
}

void RasterCanvas::DrawOutlineGlyph(const ChartFace& face, unsigned char byte, QPoint cell) {
  if (!m_painter) {
    m_painter.emplace(&m_image);
    m_painter->setPen(QColor::fromRgba(TextColor));
    m_bits = m_image.bits();  // the painter may have detached a shared image
  }
  m_painter->setFont(ChartQFont(face.font, m_scale));
  m_painter->drawText(QPoint(cell.x(), cell.y() + face.ascent * m_scale), QString(QChar(Cp1250Char(byte))));
}

}  // namespace tavorin
