// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMenuBar;
class QWidget;

namespace tavorin {

// A menu left by Escape leaves its bar holding the keyboard, and a menu opened from there
// would hand it back to the bar, not to the cell: typed keys would be lost. Once a menu
// has closed, the control that had the keyboard before the bar gets it back. A second
// Escape, which left the bar before, is taken as that and no more: in a cell it would put
// back the text the cell had, losing what was typed. A key typed just before a menu closed
// may still reach the closed menu: it is passed on to where the keyboard is now.
class MenuFocusReturn final : public QObject {
  Q_OBJECT
 public:
  explicit MenuFocusReturn(QMenuBar& bar);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GiveBack();
  void PassOn(const QKeyEvent& key);

  QMenuBar& m_bar;
  QPointer<QWidget> m_before;  // had the keyboard when the bar took it
  bool m_watching = false;     // for the first key after the focus came back
};

}  // namespace tavorin
