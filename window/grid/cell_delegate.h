// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class QKeyEvent;

namespace tavorin {

class CellEditor;

// Hands every change of an editor's text to the model at once and shows text that is no
// number in red; sees each editor's keys before the editor does, and tells the grid what they
// ask of it.
class CellDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit CellDelegate(QObject* parent);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 signals:
  // As the grid's signals of the same names.
  void stepEnded();
  void chartUndo();
  void chartRedo();
  void pasted(const QModelIndex& index, const QString& text);
  void noted(const QString& note);
  // A key asks to move the current cell, to leave the grid (forwards or back), or to give
  // the cell `index` back its text `original`.
  void stepping(int columns, int rows);
  void leaving(bool next);
  void reverted(const QModelIndex& index, const QString& original);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool EditorKey(CellEditor& editor, const QKeyEvent& key);
};

}  // namespace tavorin
