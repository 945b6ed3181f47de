// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/step_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tavorin {

bool IsPlainTyping(const QKeyEvent& key) {
  // Any modifier besides Shift or the keypad, such as Ctrl or Alt, means the key is no plain
  // typing.
  if ((key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) return false;
  const QString text = key.text();
  // Only one printable ASCII character counts; special keys (Escape and above, e.g. Enter, arrows)
  // are excluded even when they carry text.
  return text.size() == 1 && text.front() >= u' ' && text.front() <= u'~' && key.key() < Qt::Key_Escape;
}

ChartStepKeys::ChartStepKeys(QLineEdit& field) : QObject(&field), m_field(field) {
  field.installEventFilter(this);
}

bool ChartStepKeys::eventFilter(QObject* object, QEvent* event) {
  // The type first: the filter also sees the events of a field being destroyed.
  if (event->type() != QEvent::KeyPress || object != &m_field) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Plain typing skips the binding lookups below.
  if (IsPlainTyping(*key)) return false;
  // The chart's step is taken only once the field's own undo stack is empty; otherwise false lets
  // the line edit undo its typing.
  if (key->matches(QKeySequence::Undo) && !m_field.isUndoAvailable()) {
    emit undo();
    return true;
  }
  if (key->matches(QKeySequence::Redo) && !m_field.isRedoAvailable()) {
    emit redo();
    return true;
  }
  return false;
}

}  // namespace tavorin
