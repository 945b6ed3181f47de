// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/shape_canvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace tavorin {

// ShapeCanvas on a 32-bit QImage: quadrilaterals filled by the top-left rule in exact
// integer arithmetic, glyphs copied from the bitmap font. At a scale above 1, or without
// the bitmap font, glyphs come from the outline font, not antialiased, so the picture
// stays two-coloured.
class RasterCanvas final : public ShapeCanvas {
 public:
  // `image` must be Format_RGB32 or Format_ARGB32(_Premultiplied) and outlive the canvas.
  explicit RasterCanvas(QImage& image, int scale = 1, const ChartFaces& faces = InstalledChartFaces());

 private:
  void FillBox(const QRect& box, QRgb color) override;
  void FillQuad(const Quad& quad, QRgb color) override;
  void DrawGlyph(const ChartFace& face, unsigned char byte, QPointF cell) override;
  bool OutlineGlyphs(const ChartFace& face) const override { return !face.strike || m_scale != 1; }
  void DrawOutlineGlyph(const ChartFace& face, unsigned char byte, QPointF cell);

  QRgb* Row(int y) { return reinterpret_cast<QRgb*>(m_bits + static_cast<qsizetype>(y) * m_stride); }

  // `rows` rows of `width` pixels from (x, y), inside the image.
  void FillRows(int x, int y, int width, int rows, QRgb color) {
    if (rows <= 0) return;
    const qsizetype step = m_stride / qsizetype(sizeof(QRgb));
    QRgb* row = Row(y) + x;
    // Up to the last row's start, not past it: no address beyond the image is formed.
    QRgb* const last = row + static_cast<qsizetype>(rows - 1) * step;
    if (width < 4) {  // axes, the sides of bars, the 2-pixel line
      for (;; row += step) {
        for (int i = 0; i < width; ++i) row[i] = color;
        if (row == last) return;
      }
    }
    // Four pixels a store, the last store ending at the row's end (it may overlap the one
    // before): a row of a bar takes four stores and no pixel-by-pixel tail.
    const std::array<QRgb, 4> four{color, color, color, color};
    for (;; row += step) {
      for (int i = 0; i < width - 4; i += 4) std::memcpy(row + i, four.data(), sizeof four);
      std::memcpy(row + width - 4, four.data(), sizeof four);
      if (row == last) return;
    }
  }

  QImage& m_image;
  uchar* m_bits = nullptr;
  qsizetype m_stride = 0;
  std::optional<QPainter> m_painter;  // for outline glyphs, opened on the first
};

}  // namespace tavorin
