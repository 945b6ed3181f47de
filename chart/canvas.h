#pragma once

#include <QRgb>
#include <QStringView>

#include <cstdint>
#include <span>

namespace tavorin {

struct Point {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The two fonts of the chart.
enum class ChartFont {
  Label,    // 8 pt regular: initials, units, tick numbers
  Caption,  // 10 pt bold: the caption under the chart
};

// Drawing operations the chart is made of, with the pixel rules of the raster canvas.
// Coordinates are 64-bit; whatever falls outside the image is cut off.
class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;

  virtual void SetPenColor(QRgb color) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(QRgb color) = 0;
  virtual void SetFont(ChartFont font) = 0;

  // Top-left corner of the text's cell box at `at`; the box is filled with the brush first.
  virtual void TextOut(Point at, QStringView text) = 0;
  virtual std::int64_t TextWidth(QStringView text) = 0;

  virtual void MoveTo(Point to) = 0;
  virtual void LineTo(Point to) = 0;
  virtual void Polyline(std::span<const Point> points) = 0;

  // Columns min(x) to max(x) - 1, rows min(y) to max(y) - 1: outline in the pen, inside
  // in the brush.
  virtual void Rectangle(Point corner1, Point corner2) = 0;
};

// The drawing state both canvases keep, and lines as segments from the current position.
class SegmentCanvas : public ChartCanvas {
 public:
  void SetPenColor(QRgb color) override { m_penColor = color; }
  void SetPenWidth(int width) override { m_penWidth = width; }
  void SetBrushColor(QRgb color) override { m_brushColor = color; }
  void SetFont(ChartFont font) override { m_font = font; }

  void MoveTo(Point to) override { m_position = to; }
  void LineTo(Point to) override {
    Segment(m_position, to);
    m_position = to;
  }
  void Polyline(std::span<const Point> points) override {
    for (std::size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
  }

 protected:
  // A line from `from` to `to` in the current pen.
  virtual void Segment(Point from, Point to) = 0;

  QRgb m_penColor = 0xff000000;
  int m_penWidth = 1;
  QRgb m_brushColor = 0xffffffff;
  ChartFont m_font = ChartFont::Label;
  Point m_position;
};

}  // namespace tavorin
