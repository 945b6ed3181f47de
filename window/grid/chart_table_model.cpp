// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/chart_table_model.h"

#include "chart/mapping.h"
#include "document/chart_document.h"
#include "document/chart_history.h"
#include "window/grid/cell_marks.h"
#include "window/grid/long_text.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace tavorin {

namespace {

// Column c is headed by entry c, JAN for column 0 to DEC for column 11.
constexpr std::array<const char16_t*, MonthCount> kMonthHeaders{u" JAN", u" FEB", u" MAR", u" APR",
                                                                u" MAJ", u" JUN", u" JUL", u" AVG",
                                                                u" SEP", u" OKT", u" NOV", u" DEC"};
// Row 0 is headed °C and row 1 is headed mm.
constexpr std::array<const char16_t*, 2> kUnitHeaders{u"  °C", u"  mm"};

}  // namespace

ChartTableModel::ChartTableModel(ChartDocument& document, ChartHistory& history, QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_history(history) {
  // The document counts months and rows from 1, and the model counts from 0. cellChanged(3, 2)
  // refreshes model row 1, column 2.
  connect(&m_document, &ChartDocument::cellChanged, this, [this](int month, int row) {
    const QModelIndex cell = index(row - 1, month - 1);
    emit dataChanged(cell, cell);
  });
  // A change of many cells repaints all 2 × 12 cells at once.
  connect(&m_document, &ChartDocument::cellsChanged, this,
          [this] { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); });
}

// A flat table: only the root has rows, and no cell has children.
int ChartTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

int ChartTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : MonthCount;
}

QVariant ChartTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The text is read from the document's chart on every call, and the model holds no copy of it.
  const QString& text = Cell(m_document.Chart(), Month(index), Row(index));
  switch (role) {
    case Qt::DisplayRole:
      // A cell 35 pixels wide shows a few characters; laying out a whole huge one would hang.
      return ShownText(text);
    case Qt::EditRole:
      // The editor gets the whole text. Only the display is shortened.
      return text;
    case Qt::ForegroundRole:
      // Text that converts to no number is drawn in the warning red. Everything else keeps the
      // view's usual colour.
      if (!ConvertCellText(text).isValid()) return QBrush(InvalidCellColor(QGuiApplication::palette()));
      return {};
    default:
      return CellAccessibleData(Month(index), Row(index), text, role);
  }
}

bool ChartTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // No dataChanged is emitted here. The view hears of the change only through the document's
  // signals connected in the constructor.
  m_history.SetCell(Month(index), Row(index), value.toString());
  return true;
}

QVariant ChartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Month and unit headers alike are aligned left and centred vertically.
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return QString::fromUtf16(kMonthHeaders[static_cast<std::size_t>(section)]);
  return QString::fromUtf16(kUnitHeaders[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags ChartTableModel::flags(const QModelIndex& index) const {
  // Every cell is editable, on top of the base flags.
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

}  // namespace tavorin
