#pragma once

#include "chart/canvas.h"
#include "chart/wide_int.h"

#include <QImage>

namespace tavorin {

struct RenderedLabel;

// ChartCanvas on a 32-bit QImage, with the pixel rules of the Windows GDI that the chart
// was laid out for:
// - 1-pixel lines paint from A up to, not including, B;
// - the 2-pixel pen paints 2x2 blocks at both ends and a quadrilateral between them,
//   filled by the top-left rule with exact integer arithmetic;
// - rectangles are half-open and may come with their corners in any order;
// - text is a white cell box with black glyphs (the chart writes text only with the white
//   brush and black font), from a cache of rendered labels;
// - pen widths other than 1 draw with the 2-pixel rule.
// Every primitive is clipped to the image before any pixel is touched.
//
// At a scale K > 1 the same chart is drawn K times larger: a chart pixel becomes a K x K
// block, the 2-pixel pen 2K pixels wide with its body rasterised at the finer grid, text at
// K times its pixel size. Coordinates stay chart pixels; at K = 1 nothing changes.
class RasterCanvas final : public SegmentCanvas {
 public:
  // `image` must be Format_RGB32 or Format_ARGB32(_Premultiplied) and outlive the canvas.
  explicit RasterCanvas(QImage& image, int scale = 1);

  void TextOut(Point at, QStringView text) override;
  std::int64_t TextWidth(QStringView text) override;

  void Rectangle(Point corner1, Point corner2) override;

 private:
  void Segment(Point from, Point to) override;
  void ThinSegment(Point from, Point to);
  void WideSegment(Point from, Point to);
  void FillQuad(const Wide (&xs)[4], const Wide (&ys)[4]);
  // Half-open box [x0, x1) x [y0, y1) of image pixels, clipped.
  void FillBox(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color);
  // The same in chart pixels.
  void FillChartBox(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color) {
    FillBox(x0 * m_scale, y0 * m_scale, x1 * m_scale, y1 * m_scale, color);
  }
  void Blit(const RenderedLabel& label, Point at);

  QRgb* Row(int y) { return reinterpret_cast<QRgb*>(m_bits + static_cast<qsizetype>(y) * m_stride); }

  uchar* m_bits = nullptr;
  qsizetype m_stride = 0;
  int m_width = 0;
  int m_height = 0;
  int m_scale = 1;
};

}  // namespace tavorin
