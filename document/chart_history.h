// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <vector>

namespace tavorin {

class ChartDocument;

// One cell's new text, for changes of several cells at once.
struct CellText {
  int month;  // 1 to 12
  int row;    // TemperatureRow or PrecipitationRow
  QString text;
};

// What the history's steps do and undo: the chart they change, and each change applied and
// announced. The document is the one that does it.
class ChartSteps {
 public:
  virtual const ChartState& Chart() const = 0;
  virtual void ApplyCell(int month, int row, const QString& text) = 0;
  virtual void ApplyCells(const std::vector<CellText>& cells) = 0;
  virtual void ApplyCaption(const QString& caption) = 0;
  virtual void ApplyPreset(int scaleMode) = 0;
  // The scale as it was before a preset: the mode may name no preset.
  virtual void RestoreScale(int scaleMode, const ScaleParams& params) = 0;

 protected:
  ~ChartSteps() = default;
};

// The chart's undo history, owned by its document: the user's changes come here and reach
// the document as steps (the typing of one cell visit, a paste, a caption edit, a preset).
// It alone knows what is unsaved: the chart is unsaved exactly while the stack stands
// anywhere but at its clean index, where the chart was last opened, made or saved.
class ChartHistory final : public QObject {
  Q_OBJECT
 public:
  explicit ChartHistory(ChartSteps& chart);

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
  const QUndoStack& Stack() const { return m_stack; }

 private:
  friend class ChartDocument;
  class CellsCommand;
  class CaptionCommand;
  class PresetCommand;

  // A chart replaced: a fresh history, saved where it starts; or with no saved state at all.
  void Restart(bool saved);
  void MarkSaved();

  ChartSteps& m_chart;
  QUndoStack m_stack;
  int m_step = 0;  // which typed step a change belongs to
};

}  // namespace tavorin
