// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/chart_document.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tavorin {

// Where a pasted text goes in the grid.
struct PastePlan {
  // The text held tabs or line breaks: `cells` are set, spreadsheet fashion, from the
  // current cell. Otherwise `value` goes into the cell being edited.
  bool spread = false;
  std::vector<CellText> cells;
  QString value;
  QStringList dropped;  // values that found no cell
  // One short note for the user on what was left out or changed; empty when nothing was.
  QString note;
};

// The cells a text pasted into cell (month, row) fills. One line fills the row to the
// right. Of several lines, lines of more than two values are rows: the first fills the
// current row to the right, the second the other row. Otherwise each line is a month,
// going right: its first value to the current row, a second one to the precipitation row.
PastePlan PlanPaste(QStringView text, int month, int row);

// Whether a text pasted into the caption is a table's values, to fill the cells: a line of
// several values (tabs between them), or several lines that are all numbers.
bool HoldsSeveralValues(QStringView text);

// A caption pasted with line breaks keeps its first line that holds anything. No control
// character stays: a tab inside becomes a blank, one at either end goes, the others go too.
QString CaptionFromPaste(QStringView text);

}  // namespace tavorin
