// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/chart_table.h"

#include "window/grid/cell_delegate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace tavorin {

ChartTable::ChartTable(QWidget* parent) : QTableView(parent) {
  auto* delegate = new CellDelegate(this);
  setItemDelegate(delegate);
  connect(delegate, &CellDelegate::stepEnded, this, &ChartTable::stepEnded);
  connect(delegate, &CellDelegate::chartUndo, this, &ChartTable::chartUndo);
  connect(delegate, &CellDelegate::chartRedo, this, &ChartTable::chartRedo);
  connect(delegate, &CellDelegate::pasted, this, &ChartTable::pasted);
  connect(delegate, &CellDelegate::noted, this, &ChartTable::noted);
  connect(delegate, &CellDelegate::stepping, this, &ChartTable::Step);
  connect(delegate, &CellDelegate::leaving, this, &ChartTable::FocusNeighbour);
  // The original text goes back through the model like typed text, so the chart takes it and the
  // editor is loaded again from the model.
  connect(delegate, &CellDelegate::reverted, this, [this](const QModelIndex& index, const QString& original) {
    if (model()) model()->setData(index, original, Qt::EditRole);
  });
  // Any key or click on a cell opens its editor.
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab is not used to move between cells. In an editor it reaches the delegate, which asks the
  // grid to leave.
  setTabKeyNavigation(false);
}

void ChartTable::Step(int columns, int rows) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !model()) return;
  // Moves stop at the edges and never wrap to another row. One column right from DEC (column 11)
  // clamps back to 11.
  const int row = std::clamp(current.row() + rows, 0, model()->rowCount() - 1);
  const int column = std::clamp(current.column() + columns, 0, model()->columnCount() - 1);
  // A step that cannot move does not change the current cell, so it emits no currentChanged and no
  // stepEnded.
  if (row != current.row() || column != current.column()) setCurrentIndex(model()->index(row, column));
}

void ChartTable::FocusNeighbour(bool next) {
  QWidget* widget = this;
  // The walk follows the focus chain past the grid's own children, such as its editor, and past
  // other windows and hidden, disabled or non-Tab widgets. Once it is back at the grid, the focus
  // stays where it was.
  do {
    widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    if (widget != this && !isAncestorOf(widget) && widget->window() == window() &&
        (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
        widget->isEnabled()) {
      widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  } while (widget != this);
}

void ChartTable::EditCurrent(Qt::FocusReason reason) {
  if (!currentIndex().isValid()) return;
  // An editor that is already open only gets the focus, so its text and cursor stay as they were.
  if (QWidget* editor = indexWidget(currentIndex())) {
    if (!editor->hasFocus()) editor->setFocus(reason);
  } else if (state() != QAbstractItemView::EditingState) {
    edit(currentIndex());
  }
}

void ChartTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Every change of the current cell, by keys or by a click, ends the typing of the cell that was
  // left.
  emit stepEnded();
  // The editor follows the current cell only while the grid or its editor has the focus. Otherwise
  // it opens when the focus comes back.
  if (hasFocus() || (focusWidget() && isAncestorOf(focusWidget()))) {
    // After the view has finished moving: it closes the previous editor on its own.
    QTimer::singleShot(0, this, [this] { EditCurrent(); });
  }
}

void ChartTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The deferred call lets the view finish closing the editor before a new one is opened on the
  // current cell.
  QTableView::closeEditor(editor, hint);
  // An editor closed by the view opens again, as long as the grid keeps the focus.
  if (hasFocus()) QTimer::singleShot(0, this, [this] { EditCurrent(); });
}

void ChartTable::keyPressEvent(QKeyEvent* event) {
  // With no editor open, a paste is handed on whole with its cell, and the view never sees the
  // key.
  if (event->matches(QKeySequence::Paste) && currentIndex().isValid()) {
    emit pasted(currentIndex(), QGuiApplication::clipboard()->text());
    return;
  }
  QTableView::keyPressEvent(event);
}

void ChartTable::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // The real reason is passed on, so an editor reached by Tab or Backtab behaves as it would on
  // any Tab focus.
  EditCurrent(event->reason());  // come back by Tab, the editor selects its text
}

}  // namespace tavorin
