// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/cell_editor.h"

#include "chart/mapping.h"
#include "lesson/cell_text.h"
#include "window/grid/cell_marks.h"
#include "window/grid/chart_table_model.h"
#include "window/grid/long_text.h"
#include "window/grid/paste_catcher.h"
#include "window/grid/step_keys.h"
#include "window/grid/storable_text.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

namespace tavorin {

namespace {

// Red for text that is no number, the usual colour otherwise.
void MarkCellText(QWidget* editor, const QString& text) {
  // What a screen reader says of the red colour.
  editor->setAccessibleDescription(CellProblem(text));
  const QPalette& shown = QGuiApplication::palette();
  const QColor color =
      ConvertCellText(text).isValid() ? shown.color(QPalette::Text) : InvalidCellColor(shown);
  // Most keystrokes keep the colour: a new palette would restyle and repaint the editor.
  if (editor->palette().color(QPalette::Text) == color) return;
  QPalette palette = editor->palette();
  palette.setColor(QPalette::Text, color);
  editor->setPalette(palette);
}

}  // namespace

CellEditor::CellEditor(const QModelIndex& index, QWidget* parent)
    : QLineEdit(parent), m_index(index), m_original(index.data(Qt::EditRole).toString()) {
  setFrame(false);
  setAccessibleName(CellPlaceName(ChartTableModel::Month(index), ChartTableModel::Row(index)));
  auto* validator = new StorableTextValidator(this);
  setValidator(validator);
  connect(validator, &StorableTextValidator::noted, this, &CellEditor::noted);
  connect(new RefusedEditNotifier(*this), &RefusedEditNotifier::noted, this, &CellEditor::noted);
  connect(new PasteCatcher(*this), &PasteCatcher::pasted, this, &CellEditor::pasted);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    MarkCellText(this, text);
    if (!m_loading) emit edited();
  });
}

void CellEditor::focusOutEvent(QFocusEvent* event) {
  // A menu opened by its key takes the keyboard for a while; the next key typed after it
  // must replace the selected text as it would have before, not be appended.
  const int start = selectionStart();
  const int length = static_cast<int>(selectedText().size());
  const bool caretAtStart = cursorPosition() == start;
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::MenuBarFocusReason || start < 0) return;
  if (caretAtStart) {
    setSelection(start + length, -length);
  } else {
    setSelection(start, length);
  }
}

// Typing a character or erasing one is the line edit's own, with its own calls; what is
// left out are the lookups of all standard key sequences, which none of these keys is.
bool CellEditor::event(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || isReadOnly()) return QLineEdit::event(event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (!IsPlainTyping(*key) && !(key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier))
    return QLineEdit::event(event);
  // The line edit keeps the key from the window's shortcuts, as it does any key that types;
  // past its own handling, which looks up every standard key sequence first.
  key->accept();
  return QWidget::event(event);  // NOLINT(bugprone-parent-virtual-call): skipping it is the point
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
  const bool plain = !isReadOnly() && echoMode() == Normal && completer() == nullptr;
  if (plain && IsPlainTyping(*event)) {
    insert(event->text());
    event->accept();
    return;
  }
  if (plain && event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
    backspace();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CellEditor::Load(const QString& text) {
  m_loading = true;
  ShowEditableText(*this, text);
  m_loading = false;
  if (isReadOnly()) emit noted(toolTip());
  m_loaded = this->text();
  m_wasLoaded = true;
  MarkCellText(this, text);
}

void CellEditor::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  DrawFocusMark(painter, rect(), palette(), palette().color(QPalette::Base));
}

}  // namespace tavorin
