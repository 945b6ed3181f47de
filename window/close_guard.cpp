// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/close_guard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace tavorin {

bool CloseGuard::MayClose(const std::function<bool()>& ask) {
  if (m_asking) {
    m_cancelled = true;
    return false;
  }
  // Every request reaches the window system's window first, also close() of the widget.
  QWindow* handle = m_window.windowHandle();
  if (handle) handle->installEventFilter(this);
  m_asking = true;
  m_cancelled = false;
  const bool agreed = ask();
  m_asking = false;
  if (handle) handle->removeEventFilter(this);
  return agreed && !m_cancelled;
}

bool CloseGuard::eventFilter(QObject* object, QEvent* event) {
  if (!m_asking || event->type() != QEvent::Close) return QObject::eventFilter(object, event);
  event->ignore();
  m_cancelled = true;
  // The open box or dialog ends as its close box ends it: cancelled.
  if (QWidget* box = QApplication::activeModalWidget(); box && box != &m_window) box->close();
  return true;
}

}  // namespace tavorin
