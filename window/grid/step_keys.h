// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace tavorin {

// A key that types one ASCII character, with Shift or from the keypad at most: no standard
// key sequence (undo, paste, a move...) is such a key, so the many lookups of the key
// bindings that a line edit makes for each key can be left out.
bool IsPlainTyping(const QKeyEvent& key);

// Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y) in a text field undo (redo) the field's own typing
// first; once it has nothing left, they stand for the chart's last step, handed on as
// undo() and redo().
class ChartStepKeys final : public QObject {
  Q_OBJECT
 public:
  explicit ChartStepKeys(QLineEdit& field);

 signals:
  void undo();
  void redo();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QLineEdit& m_field;
};

}  // namespace tavorin
