// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

namespace tavorin {

class ChartDocument;
class ChartHistory;

// The 24 data cells of a chart document; month headers above, units on the left. It writes
// what the grid changes to the document's history and follows the document's own changes.
class ChartTableModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  ChartTableModel(ChartDocument& document, ChartHistory& history, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  static int Month(const QModelIndex& index) { return index.column() + 1; }
  static int Row(const QModelIndex& index) { return index.row() + 1; }

 private:
  ChartDocument& m_document;
  ChartHistory& m_history;
};

}  // namespace tavorin
