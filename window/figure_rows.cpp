// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/figure_rows.h"

#include <QGridLayout>
#include <QLabel>

namespace tavorin {

// Each pair is parented to `parent`, which owns it, and sits on grid row i. The `%1` of
// `valueName` takes the same i: "value%1" names row 2's value "value2". Only as many pairs are
// made as the shorter span holds.
void AddFigureRows(QWidget& parent, QGridLayout& grid, std::span<QLabel*> names, std::span<QLabel*> values,
                   const QString& valueName) {
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    names[i] = new QLabel(&parent);
    values[i] = new QLabel(&parent);
    values[i]->setObjectName(valueName.arg(i));
    grid.addWidget(names[i], int(i), 0);
    grid.addWidget(values[i], int(i), 1);
  }
}

bool ShowText(QLabel& label, const QString& text, const QString& tooltip) {
  // The tooltip is kept up to date even when the text stays; only a text change counts in the
  // result.
  if (label.toolTip() != tooltip) label.setToolTip(tooltip);
  if (label.text() == text) return false;
  label.setText(text);
  return true;
}

bool ShowFigureRows(std::span<QLabel* const> names, std::span<QLabel* const> values,
                    const std::vector<FigureLine>& lines) {
  bool changed = false;
  // Rows past the end of `lines` keep whatever they showed before.
  for (std::size_t i = 0; i < lines.size() && i < names.size() && i < values.size(); ++i) {
    // The name gains a colon ("Mesec" shows "Mesec:"), and both cells of a row carry the same
    // tooltip.
    changed |= ShowText(*names[i], lines[i].label + u':', lines[i].tooltip);
    changed |= ShowText(*values[i], lines[i].value, lines[i].tooltip);
  }
  return changed;
}

}  // namespace tavorin
