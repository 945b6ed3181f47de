// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class QKeyEvent;

namespace tavorin {

class CellEditor;
class ChartTable;

// Hands every change of an editor's text to the model at once and shows text that is no
// number in red; sees each editor's keys before the editor does.
class CellDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit CellDelegate(ChartTable& table);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool EditorKey(CellEditor& editor, const QKeyEvent& key);

  ChartTable& m_table;
};

}  // namespace tavorin
