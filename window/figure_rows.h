// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/lesson_text.h"

#include <QString>

#include <span>
#include <vector>

class QGridLayout;
class QLabel;
class QWidget;

namespace tavorin {

// The lesson's figures on rows of `grid` in `parent`, a name and a value each: the labels go
// to `names` and `values`, the values named `valueName` and their row (`valueName` holds "%1").
void AddFigureRows(QWidget& parent, QGridLayout& grid, std::span<QLabel*> names, std::span<QLabel*> values,
                   const QString& valueName);

// Sets `label`'s text and tooltip where they changed alone: each new text restyles, relays
// and announces its label. Whether the text changed.
bool ShowText(QLabel& label, const QString& text, const QString& tooltip);

// `lines` on those rows, with the tooltips that name the cells a figure misses; whether any
// text changed.
bool ShowFigureRows(std::span<QLabel* const> names, std::span<QLabel* const> values,
                    const std::vector<FigureLine>& lines);

}  // namespace tavorin
