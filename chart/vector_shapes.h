#pragma once

#include "chart/canvas.h"
#include "chart/wide_int.h"

#include <QSize>
#include <QString>

#include <span>
#include <vector>

namespace tavorin {

struct ShapeVertex {
  long double x, y;
};

// What the raster canvas paints, as vector shapes in chart pixels for any resolution: the
// boxes and quadrilaterals of its pixel rules, and texts as characters at their measured
// places. Shapes far outside the picture are clipped first, so that a file never holds a
// number a viewer cannot handle. A backend puts the shapes into its kind of file.
class VectorShapes : public SegmentCanvas {
 public:
  void TextOut(Point at, QStringView text) final;
  std::int64_t TextWidth(QStringView text) final;
  void Rectangle(Point corner1, Point corner2) final;

 protected:
  explicit VectorShapes(QSize size) : m_size(size) {}

  // A box of whole chart pixels, within a pixel or two of the picture.
  virtual void Box(int x, int y, int width, int height, QRgb color) = 0;
  // A polygon of at least three vertices, within the same bounds.
  virtual void Polygon(std::span<const ShapeVertex> vertices, QRgb color) = 0;
  // Black characters in the current font, `lefts[i]` the left edge of `characters[i]`,
  // their cell boxes' top at `top`; only those that can show.
  virtual void Characters(std::int64_t top, std::span<const std::int64_t> lefts,
                          const QString& characters) = 0;

  QSize m_size;

 private:
  void Segment(Point from, Point to) final;
  void FillBox(Wide x0, Wide y0, Wide x1, Wide y1, QRgb color);
  void FillQuad(const Wide (&xs)[4], const Wide (&ys)[4], QRgb color);
};

}  // namespace tavorin
