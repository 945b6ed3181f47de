// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/cell_delegate.h"

#include "window/grid/cell_editor.h"
#include "window/grid/step_keys.h"

#include <QKeyEvent>

namespace tavorin {

CellDelegate::CellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
  auto* editor = new CellEditor(index, parent);
  // Every change reaches the chart at once, not when editing ends.
  connect(editor, &CellEditor::edited, this,
          [this, editor] { emit const_cast<CellDelegate*>(this)->commitData(editor); });
  auto* self = const_cast<CellDelegate*>(this);
  connect(editor, &CellEditor::pasted, self,
          [self, editor](const QString& text) { emit self->pasted(editor->Index(), text); });
  connect(editor, &CellEditor::noted, self, &CellDelegate::noted);
  auto* steps = new ChartStepKeys(*editor);
  connect(steps, &ChartStepKeys::undo, self, &CellDelegate::chartUndo);
  connect(steps, &ChartStepKeys::redo, self, &CellDelegate::chartRedo);
  return editor;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // Only a changed text: an editor shows only the start of a text too long to edit, and
  // leaving the cell must not cut it.
  auto* cell = static_cast<CellEditor*>(editor);
  if (cell->Edited()) model->setData(index, cell->text(), Qt::EditRole);
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* cell = static_cast<CellEditor*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (cell->Shows(text)) {
    // The model echoes what the editor just sent: the editor shows and marks it already.
    cell->Stored();
    return;
  }
  const bool same = cell->text() == text;
  cell->Load(text);
  if (!same) cell->selectAll();  // the same text keeps the cursor where it was
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<CellEditor*>(object);
  if (!editor) return QStyledItemDelegate::eventFilter(object, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      return EditorKey(*editor, *static_cast<QKeyEvent*>(event)) ||
             QStyledItemDelegate::eventFilter(object, event);
    case QEvent::FocusOut:
      // The editor stays, for a menu, a dialog or another control: nothing is lost and
      // typing goes on where it was once the focus is back.
      return false;
    default:
      return QStyledItemDelegate::eventFilter(object, event);
  }
}

bool CellDelegate::EditorKey(CellEditor& editor, const QKeyEvent& key) {
  const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int length = static_cast<int>(editor.text().size());
  const bool noSelection = !editor.hasSelectedText();
  const int start = noSelection ? editor.cursorPosition() : editor.selectionStart();
  const int end = noSelection ? start : editor.selectionEnd();
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      emit leaving(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The text is the chart's already: the visit ends, and the next month is typed.
      if ((key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) return false;
      emit stepEnded();
      emit stepping(key.modifiers() & Qt::ShiftModifier ? -1 : 1, 0);
      return true;
    case Qt::Key_Escape:
      // Back to the text the cell had when editing began; the model echoes it here.
      if (editor.Index().isValid()) emit reverted(editor.Index(), editor.Original());
      editor.selectAll();
      return true;
    case Qt::Key_Left:
      // Into the next cell once the caret stands at the start of the text, or all is selected.
      if (!plain || start != 0 || (end != 0 && end != length)) return false;
      emit stepping(-1, 0);
      return true;
    case Qt::Key_Right:
      if (!plain || end != length || (start != end && start != 0)) return false;
      emit stepping(1, 0);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!plain) return false;
      emit stepping(0, key.key() == Qt::Key_Down ? 1 : -1);
      return true;
    default:
      return false;
  }
}

}  // namespace tavorin
