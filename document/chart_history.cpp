// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/chart_history.h"

#include <QUndoCommand>

namespace tavorin {

namespace {

// The ids QUndoStack compares before calling mergeWith. Only commands with the same id are offered
// for merging, so each mergeWith's static_cast only ever sees a command of its own class.
enum StepKind { CellStep = 1, CaptionStep };

}  // namespace

// Texts of cells before and after a change.
class ChartHistory::CellsCommand final : public QUndoCommand {
 public:
  // The before texts are read from the chart here, before push calls redo. A command must
  // therefore be built before its change is applied.
  CellsCommand(ChartSteps& steps, std::vector<CellText> after, int step)
      : m_steps(steps), m_after(std::move(after)), m_step(step) {
    m_before = m_after;
    for (CellText& cell : m_before) cell.text = Cell(steps.Chart(), cell.month, cell.row);
  }
  // Id -1 keeps a paste (SetCells passes -1) from ever merging.
  int id() const override { return m_step < 0 ? -1 : CellStep; }
  void redo() override { Apply(m_after); }
  void undo() override { Apply(m_before); }
  // Merges only one-cell commands of the same step and the same cell. m_before keeps the text the
  // step began with, so typing "1" then "12" into an empty cell leaves one command from "" to
  // "12".
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const CellsCommand*>(other);
    if (next->m_step != m_step || m_after.size() != 1 || next->m_after.size() != 1 ||
        next->m_after[0].month != m_after[0].month || next->m_after[0].row != m_after[0].row)
      return false;
    m_after = next->m_after;
    // Typing back to the starting text makes the command obsolete, and QUndoStack then drops it.
    setObsolete(m_after[0].text == m_before[0].text);
    return true;
  }

 private:
  // A one-element vector goes through ApplyCell; an empty one goes through ApplyCells.
  void Apply(const std::vector<CellText>& cells) {
    if (cells.size() == 1) {
      m_steps.ApplyCell(cells[0].month, cells[0].row, cells[0].text);
    } else {
      m_steps.ApplyCells(cells);
    }
  }

  ChartSteps& m_steps;
  std::vector<CellText> m_before;
  std::vector<CellText> m_after;
  int m_step;  // -1: never merged
};

class ChartHistory::CaptionCommand final : public QUndoCommand {
 public:
  CaptionCommand(ChartSteps& steps, QString after, int step)
      : m_steps(steps), m_before(steps.Chart().caption), m_after(std::move(after)), m_step(step) {}
  // Unlike cells, any two caption changes of one step merge, with no further check.
  int id() const override { return CaptionStep; }
  void redo() override { m_steps.ApplyCaption(m_after); }
  void undo() override { m_steps.ApplyCaption(m_before); }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const CaptionCommand*>(other);
    if (next->m_step != m_step) return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
  }

 private:
  ChartSteps& m_steps;
  QString m_before;
  QString m_after;
  int m_step;
};

class ChartHistory::PresetCommand final : public QUndoCommand {
 public:
  // Mode and params are both kept, because the mode before may name no preset and only
  // RestoreScale can bring such a scale back.
  PresetCommand(ChartSteps& steps, int after)
      : m_steps(steps),
        m_beforeMode(steps.Chart().ScaleMode),
        m_beforeParams(steps.Chart().params),
        m_after(after) {}
  void redo() override { m_steps.ApplyPreset(m_after); }
  void undo() override { m_steps.RestoreScale(m_beforeMode, m_beforeParams); }

 private:
  ChartSteps& m_steps;
  int m_beforeMode;
  ScaleParams m_beforeParams;
  int m_after;
};

ChartHistory::ChartHistory(ChartSteps& chart) : m_chart(chart) {}

void ChartHistory::Restart(bool saved) {
  // clear() leaves the empty stack clean; resetClean then leaves it with no clean index, so the
  // chart counts as unsaved until saved.
  m_stack.clear();
  if (!saved) m_stack.resetClean();
  EndStep();
}

// Saved: this is the state without changes. Back at it, nothing is left to save.
void ChartHistory::MarkSaved() {
  m_stack.setClean();
  // The next typed change starts a new step rather than joining one made before the save.
  EndStep();
}

void ChartHistory::SetCell(int month, int row, const QString& text) {
  // An unchanged text pushes nothing, so it cannot end a pending merge.
  if (Cell(m_chart.Chart(), month, row) == text) return;
  m_stack.push(new CellsCommand(m_chart, {{month, row, text}}, m_step));
}

void ChartHistory::SetCaption(const QString& caption) {
  if (m_chart.Chart().caption == caption) return;
  m_stack.push(new CaptionCommand(m_chart, caption, m_step));
}

void ChartHistory::SetCells(const std::vector<CellText>& cells) {
  EndStep();
  m_stack.push(new CellsCommand(m_chart, cells, -1));
  EndStep();
}

void ChartHistory::SetScaleMode(int scaleMode) {
  const ChartState& chart = m_chart.Chart();
  // PresetParams of a mode naming no preset never equals the params, so such a mode always pushes.
  // So does a preset whose params were changed by hand.
  if (chart.ScaleMode == scaleMode && PresetParams(scaleMode) == chart.params) return;
  EndStep();
  m_stack.push(new PresetCommand(m_chart, scaleMode));
}

void ChartHistory::EndStep() { ++m_step; }

void ChartHistory::Undo() {
  // Without this, typing into the same cell after an undo would merge into the earlier command now
  // on top.
  EndStep();
  m_stack.undo();
}

void ChartHistory::Redo() {
  EndStep();
  m_stack.redo();
}

}  // namespace tavorin
