// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

namespace tavorin {

// Holds back every further request to close a window while it asks whether it may close.
// Qt lets a request that comes while a window is already closing through as agreed, and
// the window would go with its question unanswered.
class CloseGuard final : public QObject {
  Q_OBJECT
 public:
  explicit CloseGuard(QWidget& window) : QObject(&window), m_window(window) {}

  // Whether the window may close as `ask` says; a further request meanwhile counts as
  // "Prekliči": false, and the box the question is in is closed as cancelled.
  bool MayClose(const std::function<bool()>& ask);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QWidget& m_window;
  bool m_asking = false;
  bool m_cancelled = false;
};

}  // namespace tavorin
