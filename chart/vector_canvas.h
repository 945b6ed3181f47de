#pragma once

#include "chart/vector_shapes.h"

#include <QSize>

class QPainter;

namespace tavorin {

// The vector shapes on a QPainter whose units are chart pixels (SVG and PDF through Qt's
// writers), text as text.
class VectorCanvas final : public VectorShapes {
 public:
  VectorCanvas(QPainter& painter, QSize size);

 private:
  void Box(int x, int y, int width, int height, QRgb color) override;
  void Polygon(std::span<const ShapeVertex> vertices, QRgb color) override;
  void Characters(std::int64_t top, std::span<const std::int64_t> lefts, const QString& characters) override;

  QPainter& m_painter;
};

}  // namespace tavorin
