// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/chart_document.h"

namespace tavorin {

void ChartDocument::SetCell(int month, int row, const QString& text) {
  QString& cell = Cell(m_chart, month, row);
  if (cell == text) return;
  cell = text;
  emit cellChanged(month, row);
  emit chartChanged();
  SetModified(true);
}

void ChartDocument::SetCells(const std::vector<CellText>& cells) {
  for (const CellText& cell : cells) Cell(m_chart, cell.month, cell.row) = cell.text;
  emit cellsChanged();
  emit chartChanged();
  SetModified(true);
}

void ChartDocument::SetCaption(const QString& caption) {
  if (m_chart.caption == caption) return;
  m_chart.caption = caption;
  emit captionChanged(caption);
  emit chartChanged();
  SetModified(true);
}

void ChartDocument::SetScaleMode(int scaleMode) {
  m_chart.ScaleMode = scaleMode;
  ApplyScaleMode(scaleMode, m_chart.params);
  emit scaleModeChanged(scaleMode);
  emit chartChanged();
  SetModified(true);
}

void ChartDocument::RestoreScale(int scaleMode, const ScaleParams& params) {
  m_chart.ScaleMode = scaleMode;
  m_chart.params = params;
  emit scaleModeChanged(scaleMode);
  emit chartChanged();
  SetModified(true);
}

void ChartDocument::Replace(const ChartState& chart, const QString& fileName) {
  m_chart = chart;
  SetFileName(fileName);
  emit chartReplaced();
  emit cellsChanged();
  emit chartChanged();
  SetModified(false);
}

void ChartDocument::SetFileName(const QString& fileName) {
  if (m_fileName == fileName) return;
  m_fileName = fileName;
  emit fileNameChanged(fileName);
}

void ChartDocument::SetModified(bool modified) {
  if (m_modified == modified) return;
  m_modified = modified;
  emit modifiedChanged(modified);
}

}  // namespace tavorin
