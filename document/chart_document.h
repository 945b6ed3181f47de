// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"

#include <QObject>
#include <QString>

#include <vector>

namespace tavorin {

// One cell's new text, for changes of several cells at once.
struct CellText {
  int month;  // 1 to 12
  int row;    // TemperatureRow or PrecipitationRow
  QString text;
};

// The one owner of the chart state, the chart's file name and its unsaved-changes flag.
// Every change goes through its methods and is announced by a signal; it knows nothing of
// what shows it.
class ChartDocument final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  const ChartState& Chart() const { return m_chart; }
  const QString& FileName() const { return m_fileName; }
  bool Modified() const { return m_modified; }

  // The user's edits: each one is kept as unsaved.
  void SetCell(int month, int row, const QString& text);
  // Several cells at once, as a paste sets them: one change.
  void SetCells(const std::vector<CellText>& cells);
  void SetCaption(const QString& caption);
  void SetScaleMode(int scaleMode);
  // The scale as it was before a preset, for undoing it: the mode may name no preset.
  void RestoreScale(int scaleMode, const ScaleParams& params);

  // The whole chart replaced by one that stands in `fileName` (empty for a new chart), with
  // nothing unsaved.
  void Replace(const ChartState& chart, const QString& fileName);
  void SetFileName(const QString& fileName);
  void SetModified(bool modified);

 signals:
  // Whatever the chart's picture shows changed: a cell, the caption, the preset, or all.
  void chartChanged();
  void cellChanged(int month, int row);
  void cellsChanged();  // several cells, or all of them
  void captionChanged(const QString& caption);
  void scaleModeChanged(int scaleMode);
  void chartReplaced();
  void fileNameChanged(const QString& fileName);
  void modifiedChanged(bool modified);

 private:
  ChartState m_chart;
  QString m_fileName;
  bool m_modified = false;
};

}  // namespace tavorin
