// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QLineEdit;

namespace tavorin {

// Hands a line edit's pastes (the paste keys, its context menu's item, a text dropped on
// it) to the window, which
// places them: a pasted table fills many cells, a pasted caption keeps one line.
class PasteCatcher final : public QObject {
  Q_OBJECT
 public:
  explicit PasteCatcher(QLineEdit& edit);

 signals:
  void pasted(const QString& text);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QLineEdit& m_edit;
};

}  // namespace tavorin
