// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/chart_document.h"

namespace tavorin {

ChartDocument::ChartDocument(QObject* parent) : QObject(parent) {
  connect(&m_history.Stack(), &QUndoStack::cleanChanged, this,
          [this](bool clean) { emit modifiedChanged(!clean); });
}

ChartDocument::~ChartDocument() { disconnect(&m_history.Stack(), nullptr, this, nullptr); }

void ChartDocument::ApplyCell(int month, int row, const QString& text) {
  QString& cell = Cell(m_chart, month, row);
  if (cell == text) return;
  cell = text;
  emit cellChanged(month, row);
  emit chartChanged();
}

void ChartDocument::ApplyCells(const std::vector<CellText>& cells) {
  for (const CellText& cell : cells) Cell(m_chart, cell.month, cell.row) = cell.text;
  emit cellsChanged();
  emit chartChanged();
}

void ChartDocument::ApplyCaption(const QString& caption) {
  if (m_chart.caption == caption) return;
  m_chart.caption = caption;
  emit captionChanged(caption);
  emit chartChanged();
}

void ChartDocument::ApplyPreset(int scaleMode) {
  m_chart.ScaleMode = scaleMode;
  ApplyScaleMode(scaleMode, m_chart.params);
  emit scaleModeChanged(scaleMode);
  emit chartChanged();
}

void ChartDocument::RestoreScale(int scaleMode, const ScaleParams& params) {
  m_chart.ScaleMode = scaleMode;
  m_chart.params = params;
  emit scaleModeChanged(scaleMode);
  emit chartChanged();
}

void ChartDocument::Replace(const ChartState& chart, const QString& fileName) {
  m_chart = chart;
  SetFileName(fileName);
  emit chartReplaced();
  emit cellsChanged();
  emit chartChanged();
  m_history.Restart(true);
}

void ChartDocument::ReplaceUnsaved(const ChartState& chart, const QString& fileName) {
  Replace(chart, fileName);
  m_history.Restart(false);
}

void ChartDocument::SetFileName(const QString& fileName) {
  if (m_fileName == fileName) return;
  m_fileName = fileName;
  emit fileNameChanged(fileName);
}

void ChartDocument::MarkSaved() { m_history.MarkSaved(); }

}  // namespace tavorin
