// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

namespace tavorin {

// The grid: its editor stays open on the current cell, also while the focus is elsewhere,
// so that it is there again, as it was, when the focus comes back. Tab leaves the grid.
class ChartTable final : public QTableView {
  Q_OBJECT
 public:
  explicit ChartTable(QWidget* parent = nullptr);

  // Moves the current cell by whole cells, stopping at the edges.
  void Step(int columns, int rows);
  // Gives the focus to the next (or previous) control after the grid.
  void FocusNeighbour(bool next);

 signals:
  // The typing of one cell is complete: the cell was left, or Enter pressed.
  void stepEnded();
  // Ctrl+Z (Ctrl+Shift+Z) in a cell whose own typing has nothing left to undo (redo).
  void chartUndo();
  void chartRedo();
  // Text was pasted into the cell `index`, its editor open or not.
  void pasted(const QModelIndex& index, const QString& text);
  // Letters typed into a cell were folded, or an edit refused; `note` says which and why.
  void noted(const QString& note);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // Opens the editor on the current cell, or gives the open one the focus.
  void EditCurrent(Qt::FocusReason reason = Qt::OtherFocusReason);
};

}  // namespace tavorin
