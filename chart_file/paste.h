#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tavorin {

struct PastedCell {
  int month;  // 1 to 12
  int row;    // TemperatureRow or PrecipitationRow
  QString text;
};

// Where a pasted text goes in the grid.
struct PastePlan {
  // The text held tabs or line breaks: `cells` are set, spreadsheet fashion, from the
  // current cell. Otherwise `value` goes into the cell being edited.
  bool spread = false;
  std::vector<PastedCell> cells;
  QString value;
  QStringList dropped;  // values that found no cell
  // One short note for the user on what was left out or changed; empty when nothing was.
  QString note;
};

// A pasted value as a cell text: blanks, tabs and no-break spaces trimmed, a minus sign or
// an en dash before a number made "-", letters made storable in code page 1250.
QString CleanPastedValue(QStringView value);

// The cells a text pasted into cell (month, row) fills. One line fills the row to the
// right. Of several lines, lines of more than two values are rows: the first fills the
// current row to the right, the second the other row. Otherwise each line is a month,
// going right: its first value to the current row, a second one to the precipitation row.
PastePlan PlanPaste(QStringView text, int month, int row);

// A caption pasted with line breaks keeps its first line that holds anything.
QString CaptionFromPaste(QStringView text);

}  // namespace tavorin
