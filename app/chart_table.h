#pragma once

#include "chart_file/file_commands.h"

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QPersistentModelIndex>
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

// The editor of one cell. It remembers the text the cell had when editing began, and the
// text it was last given, which it shows cut to its maximum length.
class CellEditor final : public QLineEdit {
  Q_OBJECT
 public:
  CellEditor(const QModelIndex& index, QWidget* parent);

  const QPersistentModelIndex& Index() const { return m_index; }
  const QString& Original() const { return m_original; }
  // Shows the cell's text as it stands in the model; no edit.
  void Load(const QString& text);
  // Whether the text differs from what the cell holds.
  bool Edited() const { return text() != m_loaded; }

 signals:
  // The text changed by anything but Load: typing, cut, paste, undo, an input method.
  void edited();

 private:
  QPersistentModelIndex m_index;
  QString m_original;
  QString m_loaded;
  bool m_loading = false;
};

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

 signals:
  // A key that makes a character was pressed in an editor.
  void keyTyped();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool EditorKey(CellEditor& editor, const QKeyEvent& key);

  ChartTable& m_table;
};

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
  // A key that makes a character was pressed in the grid or its cell editor.
  void keyTyped();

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
