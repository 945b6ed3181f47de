#pragma once

#include "chart/canvas.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace tavorin {

// The font behind a ChartFont, sized in pixels so the chart does not follow screen density.
QFont ChartQFont(ChartFont font);

// A horizontal run of equal pixels of a rendered text, in label space (origin at the
// top-left corner of the text's cell box).
struct LabelRun {
  int y;
  int x0, x1;  // [x0, x1)
  QRgb color;  // premultiplied
  bool opaque;
};

// A text rendered once: its cell box (advance width x font height), filled white, and the
// runs of glyph pixels over it. Glyphs may stick out of the box.
struct RenderedLabel {
  QRect box;
  std::vector<LabelRun> runs;
  QRect bounds;  // of box and runs together
  int advance = 0;
  int margin = 0;      // how far glyphs may reach past the box
  bool whole = false;  // false: too wide to keep, render the visible part on demand
};

// The rendering of `text`, from a per-thread cache. Drawn on white, the cached picture
// is the same as drawing the text afresh.
const RenderedLabel& Label(ChartFont font, const QString& text);

// Only `visible` (in label space) of a text, for texts too wide to cache.
RenderedLabel RenderLabelPart(ChartFont font, const QString& text, const QRect& visible);

// Height of a text's cell box.
int LabelHeight(ChartFont font);

// Texts up to this advance are cached whole.
inline constexpr int MaxCachedLabelAdvance = 4096;

}  // namespace tavorin
