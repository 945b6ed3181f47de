// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/shape_canvas.h"

#include <QString>
#include <QXmlStreamWriter>

#include <string>

class QIODevice;

namespace tavorin {

// ShapeCanvas as a plain SVG document: <rect> and <polygon> elements under one style for
// the whole chart on white paper, each text one <text> element with a place for every
// character, in the outline font over the bitmap font's boxes.
class SvgCanvas final : public ShapeCanvas {
 public:
  // Starts the document on `device`: `size` chart pixels, each `millimetresPerPixel` on
  // paper, `title` its title.
  SvgCanvas(QIODevice& device, QSize size, double millimetresPerPixel, const QString& title,
            const ChartFaces& faces = InstalledChartFaces());

  // Ends the document; false when writing to the device failed.
  bool Finish();

 private:
  void FillBox(const QRect& box, QRgb color) override;
  void FillQuad(const Quad& quad, QRgb color) override;
  void DrawGlyph(const ChartFace& face, unsigned char byte, QPointF cell) override;
  bool OutlineGlyphs(const ChartFace&) const override { return true; }
  void EndText() override { FlushText(); }
  void WriteFill(QRgb color);
  // The characters gathered for one <text>, written before any other shape.
  void FlushText();

  QXmlStreamWriter m_xml;
  const ChartFace* m_textFace = nullptr;
  int m_textY = 0;
  QString m_text;
  std::string m_textPlaces;
};

}  // namespace tavorin
