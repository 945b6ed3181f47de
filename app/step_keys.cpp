// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/step_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tavorin {

ChartStepKey ChartStepOf(const QLineEdit& field, const QKeyEvent& key) {
  if (key.matches(QKeySequence::Undo) && !field.isUndoAvailable()) return ChartStepKey::Undo;
  if (key.matches(QKeySequence::Redo) && !field.isRedoAvailable()) return ChartStepKey::Redo;
  return ChartStepKey::None;
}

ChartStepKeys::ChartStepKeys(QLineEdit& field) : QObject(&field), m_field(field) {
  field.installEventFilter(this);
}

bool ChartStepKeys::eventFilter(QObject* object, QEvent* event) {
  // The type first: the filter also sees the events of a field being destroyed.
  if (event->type() != QEvent::KeyPress || object != &m_field) return false;
  switch (ChartStepOf(m_field, *static_cast<QKeyEvent*>(event))) {
    case ChartStepKey::Undo:
      emit undo();
      return true;
    case ChartStepKey::Redo:
      emit redo();
      return true;
    case ChartStepKey::None:
      return false;
  }
  return false;
}

}  // namespace tavorin
