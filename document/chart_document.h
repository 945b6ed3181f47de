// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "document/chart_history.h"

#include <QObject>
#include <QString>

#include <vector>

namespace tavorin {

// The one owner of the chart state, the chart's file name and its history, which says what
// is unsaved. Every change goes through its history or its methods and is announced by a
// signal; it knows nothing of what shows it.
class ChartDocument final : public QObject, private ChartSteps {
  Q_OBJECT
 public:
  explicit ChartDocument(QObject* parent = nullptr);
  // Its history's stack, cleared as it goes, announces nothing through a document half gone.
  ~ChartDocument() override;

  const ChartState& Chart() const override { return m_chart; }
  const QString& FileName() const { return m_fileName; }
  // Unsaved changes: the history is not where the chart was last opened, made or saved.
  bool Modified() const { return !m_history.Stack().isClean(); }

  // The user's edits, each kept as a step and unsaved.
  ChartHistory& History() { return m_history; }

  // The whole chart replaced by one that stands in `fileName` (empty for a new chart), with
  // nothing unsaved and a fresh history.
  void Replace(const ChartState& chart, const QString& fileName);
  // The same for a chart that no file holds as it is (brought back from its recovery copy):
  // unsaved whatever is undone, until a save.
  void ReplaceUnsaved(const ChartState& chart, const QString& fileName);
  void SetFileName(const QString& fileName);
  // The chart as it stands now is in its file.
  void MarkSaved();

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
  // The steps of the history, done and undone.
  void ApplyCell(int month, int row, const QString& text) override;
  void ApplyCells(const std::vector<CellText>& cells) override;
  void ApplyCaption(const QString& caption) override;
  void ApplyPreset(int scaleMode) override;
  void RestoreScale(int scaleMode, const ScaleParams& params) override;

  ChartState m_chart;
  QString m_fileName;
  ChartHistory m_history{*this};
};

}  // namespace tavorin
