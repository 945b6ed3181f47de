// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/menu_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <memory>

namespace tavorin {

MenuFocusReturn::MenuFocusReturn(QMenuBar& bar) : QObject(&bar), m_bar(bar) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (now == &m_bar && old && old != &m_bar && old->window() == m_bar.window()) m_before = old;
  });
  for (QMenu* menu : m_bar.findChildren<QMenu*>()) {
    // Once the menu has closed and the bar has settled where the menu left it.
    connect(menu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, &MenuFocusReturn::GiveBack); });
    // Escape in a menu of the bar itself closes it and gives the keyboard back at once: keys
    // typed right after it may come in the same batch, before any queued call. Keys that
    // reach a menu already closed are passed on.
    menu->installEventFilter(this);
  }
}

void MenuFocusReturn::GiveBack() {
  if (QApplication::activePopupWidget() || QApplication::focusWidget() != &m_bar || !m_before) return;
  m_before->setFocus(Qt::MenuBarFocusReason);  // the bar leaves its keyboard mode as it loses the focus
  if (!m_watching) qApp->installEventFilter(this);
  m_watching = true;
}

void MenuFocusReturn::PassOn(const QKeyEvent& key) {
  GiveBack();  // a chosen item hands the keyboard back by a queued call, maybe not yet made
  QWidget* target = QApplication::activePopupWidget();
  if (target) {
    if (target->focusWidget()) target = target->focusWidget();
  } else {
    target = m_bar.window()->focusWidget();
  }
  if (!target) return;
  const std::unique_ptr<QEvent> copy(key.clone());
  QCoreApplication::sendEvent(target, copy.get());
}

bool MenuFocusReturn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* pressed = static_cast<QKeyEvent*>(event);
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu && !menu->isVisible()) {
    // Typed before the menu closed, the key was sent to its window: it goes where the
    // keyboard is now, not lost.
    PassOn(*pressed);
    return true;
  }
  if (menu) {
    if (menu->parentWidget() != &m_bar || pressed->key() != Qt::Key_Escape ||
        pressed->modifiers() != Qt::NoModifier || !m_before)
      return false;
    menu->hide();
    GiveBack();
    return true;
  }
  qApp->removeEventFilter(this);
  m_watching = false;
  return pressed->key() == Qt::Key_Escape && pressed->modifiers() == Qt::NoModifier;
}

}  // namespace tavorin
