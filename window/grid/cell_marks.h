// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>

class QColor;
class QPainter;
class QPalette;
class QRect;

namespace tavorin {

// A data cell's tooltip (Qt::ToolTipRole), its accessible name (Qt::AccessibleTextRole) and
// description (Qt::AccessibleDescriptionRole); nothing for any other role.
QVariant CellAccessibleData(int month, int row, const QString& text, int role);

// The contrast of two colours as the web's accessibility guidelines measure it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour that marks the current cell and the focused chart on `background`: the palette's
// highlight where it stands out from it, else the text drawn on the highlight.
QColor FocusMarkColor(const QPalette& palette, const QColor& background);

// That mark, two pixels wide inside `area`, as wide as the guidelines ask a focus mark to be.
void DrawFocusMark(QPainter& painter, const QRect& area, const QPalette& palette, const QColor& background);

// Text that is no number: red, light enough to be read on a dark base as well.
QColor InvalidCellColor(const QPalette& palette);

}  // namespace tavorin
