// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/chart_document.h"

#include <QObject>
#include <QUndoStack>

#include <vector>

namespace tavorin {

// The chart's undo history. The user's changes come here and reach the document as steps:
// the typing of one cell visit, a paste, a caption edit, a preset. A new or opened chart
// starts a fresh history, and the document is unmodified exactly where it was last saved.
class ChartHistory final : public QObject {
  Q_OBJECT
 public:
  explicit ChartHistory(ChartDocument& document, QObject* parent = nullptr);

  // Changes of one cell, or of the caption, up to the next EndStep are one step; a change
  // that brings the text back to where its step began leaves no step.
  void SetCell(int month, int row, const QString& text);
  void SetCaption(const QString& caption);
  // One step each.
  void SetCells(const std::vector<CellText>& cells);
  void SetScaleMode(int scaleMode);

  // The step being typed is complete: the cell was left, or Enter pressed.
  void EndStep();
  void Undo();
  void Redo();

  QUndoStack& Stack() { return m_stack; }

 private:
  ChartDocument& m_document;
  QUndoStack m_stack;
  int m_step = 0;  // which typed step a change belongs to
};

}  // namespace tavorin
