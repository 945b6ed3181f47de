#pragma once

#include "chart_file/file_commands.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QValidator>

namespace tavorin {

// Refuses text a chart file could not keep as it is, so what the window shows is what the
// file holds.
class StorableTextValidator final : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& text, int& position) const override;
};

// The 24 data cells of a chart document; month headers above, units on the left. A change
// goes to the document through `cellEdited`.
class ChartTableModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ChartTableModel(const ChartDocument& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The document changed outside the table.
  void Reload();

  static int Month(const QModelIndex& index) { return index.column() + 1; }
  static int Row(const QModelIndex& index) { return index.row() + 1; }

 signals:
  // The user changed the text of cell (month, row); the document is to take it.
  void cellEdited(int month, int row, const QString& text);

 private:
  const ChartDocument& m_document;
};

// A cell editor that hands every keystroke to the model at once and shows text that is
// no number in red.
class CellDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 signals:
  // A key that makes a character was pressed in an editor.
  void keyTyped();

 protected:
  // Sees each editor's keys before the editor does.
  bool eventFilter(QObject* editor, QEvent* event) override;
};

// The grid: its editor stays open on the current cell while the grid has the focus.
class ChartTable final : public QTableView {
  Q_OBJECT
 public:
  explicit ChartTable(QWidget* parent = nullptr);

 signals:
  // A key that makes a character was pressed in the grid or its cell editor.
  void keyTyped();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void EditCurrent();
};

}  // namespace tavorin
