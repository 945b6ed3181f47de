// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/cell_marks.h"

#include "lesson/cell_text.h"

#include <QColor>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tavorin {

namespace {

// The guidelines' least contrast for small text, and for a mark against what is beside it.
constexpr double kReadableContrast = 4.5;
constexpr double kMarkContrast = 3;
constexpr int kMarkWidth = 2;

// The relative luminance of sRGB: each channel (0 to 1) is made linear, then weighted. It runs
// from 0 for black to 1 for white.
double Luminance(const QColor& color) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

}  // namespace

QVariant CellAccessibleData(int month, int row, const QString& text, int role) {
  switch (role) {
    case Qt::AccessibleTextRole:
      return CellAccessibleText(month, row, text);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      // An empty problem gives no value at all, so a cell that holds a number has no tooltip or
      // description.
      if (QString problem = CellProblem(text); !problem.isEmpty()) return problem;
      return {};
    default:
      return {};
  }
}

double ContrastRatio(const QColor& a, const QColor& b) {
  // Either argument order gives the same ratio. Black on white gives (1 + 0.05) / (0 + 0.05) = 21,
  // and equal colours give 1.
  const auto [dark, light] = std::minmax({Luminance(a), Luminance(b)});
  return (light + 0.05) / (dark + 0.05);
}

QColor FocusMarkColor(const QPalette& palette, const QColor& background) {
  const QColor highlight = palette.color(QPalette::Highlight);
  // The fallback is not measured against `background` itself.
  return ContrastRatio(highlight, background) >= kMarkContrast ? highlight
                                                               : palette.color(QPalette::HighlightedText);
}

void DrawFocusMark(QPainter& painter, const QRect& area, const QPalette& palette, const QColor& background) {
  painter.save();
  painter.setPen(QPen(FocusMarkColor(palette, background), kMarkWidth));
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on the rectangle's edge. Moving each side in by half the width (1 pixel)
  // keeps the whole 2-pixel line inside `area`.
  painter.drawRect(
      QRectF(area).adjusted(kMarkWidth / 2.0, kMarkWidth / 2.0, -kMarkWidth / 2.0, -kMarkWidth / 2.0));
  painter.restore();
}

QColor InvalidCellColor(const QPalette& palette) {
  const QColor red(0xc0, 0x00, 0x00);
  const QColor lightRed(0xff, 0x80, 0x80);
  // On a white base, this red has a luminance of about 0.11, so the ratio is 1.05 / 0.16 ≈ 6.5 and
  // it stays. A dark base falls below 4.5 and gets the light red.
  return ContrastRatio(red, palette.color(QPalette::Base)) >= kReadableContrast ? red : lightRed;
}

}  // namespace tavorin
