#pragma once

#include "chart/vector_shapes.h"

#include <QXmlStreamWriter>

class QIODevice;

namespace tavorin {

// The vector shapes as a plain SVG document: <rect> and <polygon> elements under one style
// for the whole chart, each text one <text> element with a place for every character.
class SvgCanvas final : public VectorShapes {
 public:
  // Starts the document on `device`: `size` chart pixels, each `millimetresPerPixel` on
  // paper, `title` its title.
  SvgCanvas(QIODevice& device, QSize size, double millimetresPerPixel, const QString& title);

  // Ends the document; false when writing to the device failed.
  bool Finish();

 private:
  void Box(int x, int y, int width, int height, QRgb color) override;
  void Polygon(std::span<const ShapeVertex> vertices, QRgb color) override;
  void Characters(std::int64_t top, std::span<const std::int64_t> lefts, const QString& characters) override;
  void WriteFill(QRgb color);

  QXmlStreamWriter m_xml;
};

}  // namespace tavorin
