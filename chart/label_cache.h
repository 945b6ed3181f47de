#pragma once

#include "chart/canvas.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

namespace tavorin {

// The font behind a ChartFont, sized in pixels so the chart does not follow screen density;
// `scale` times larger for a picture drawn that many times larger.
QFont ChartQFont(ChartFont font, int scale = 1);

// Advance of a text: the sum of its characters' whole-pixel advances, as a text is measured
// without kerning or ligatures. 64-bit: a text from a file may be of any length.
std::int64_t TextAdvance(ChartFont font, QStringView text, int scale = 1);

// Height of a text's cell box.
int LabelHeight(ChartFont font, int scale = 1);

// A horizontal run of equal pixels of a rendered text, at x + originX in label space
// (origin at the top-left corner of the text's cell box).
struct LabelRun {
  int y;
  int x0, x1;  // [x0, x1)
  QRgb color;  // premultiplied
  bool opaque;
};

// A text rendered: its cell box [0, advance) x [0, height) of label space, filled white,
// and the runs of glyph pixels over it. Glyphs may stick out of the box a little.
struct RenderedLabel {
  std::int64_t advance = 0;
  int height = 0;
  std::int64_t originX = 0;
  std::vector<LabelRun> runs;
  // Where box and runs reach, in label space.
  std::int64_t left = 0, right = 0;  // [left, right)
  int top = 0, bottom = 0;           // [top, bottom)
};

// Texts up to this length are rendered once and kept, per thread.
inline constexpr qsizetype MaxCachedLabelLength = 256;

const RenderedLabel& CachedLabel(ChartFont font, int scale, const QString& text);

// Only what of `text` reaches into label-space columns [left, right): a text of any
// length costs one pass over its characters.
RenderedLabel RenderLabelPart(ChartFont font, int scale, QStringView text, std::int64_t left,
                              std::int64_t right);

}  // namespace tavorin
