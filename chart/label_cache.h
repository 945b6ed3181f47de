#pragma once

#include "chart/canvas.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace tavorin {

// The font behind a ChartFont, sized in pixels so the chart does not follow screen density.
QFont ChartQFont(ChartFont font);

// A text rendered once: its cell box (advance width x font height) in white, the glyphs in
// black. `image` covers `area` of label space, whose origin is the box's top-left corner;
// it is larger than the box because glyphs may stick out of it. Pixels outside both box
// and glyphs are transparent.
struct RenderedLabel {
  QImage image;  // Format_ARGB32_Premultiplied
  QRect area;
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
