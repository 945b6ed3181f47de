// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/paste_catcher.h"

#include "window/grid/step_keys.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <memory>

namespace tavorin {

namespace {

// The paste item of a line edit's own context menu: Qt 6.4 names none of its items, but
// each shows its keys after a tab.
QAction* PasteItem(const QMenu& menu) {
  const QString keys = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* item : menu.actions()) {
    if (item->text().endsWith(keys)) return item;
  }
  return nullptr;
}

}  // namespace

PasteCatcher::PasteCatcher(QLineEdit& edit) : QObject(&edit), m_edit(edit) { edit.installEventFilter(this); }

bool PasteCatcher::eventFilter(QObject* object, QEvent* event) {
  // The type first: a focus-out reaches the filter from ~QWidget, when the edit is no line
  // edit any more.
  const bool pasteKey = event->type() == QEvent::KeyPress &&
                        !IsPlainTyping(*static_cast<QKeyEvent*>(event)) &&
                        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
  // A text dropped from another window is pasted there; a file's name, or the edit's own
  // text moved inside it, is the line edit's.
  auto* drop = event->type() == QEvent::Drop ? static_cast<QDropEvent*>(event) : nullptr;
  const bool pastedDrop =
      drop && drop->source() != &m_edit && drop->mimeData()->hasText() && !drop->mimeData()->hasUrls();
  if (object != &m_edit || (!pasteKey && !pastedDrop && event->type() != QEvent::ContextMenu) ||
      m_edit.isReadOnly())
    return false;
  if (pastedDrop) {
    drop->acceptProposedAction();
    emit pasted(drop->mimeData()->text());
    return true;
  }
  if (pasteKey) {
    emit pasted(QGuiApplication::clipboard()->text());
    return true;
  }
  if (event->type() == QEvent::ContextMenu) {
    // The line edit's own menu, its paste item rewired.
    const std::unique_ptr<QMenu> menu(m_edit.createStandardContextMenu());
    if (QAction* paste = PasteItem(*menu)) {
      paste->disconnect();
      connect(paste, &QAction::triggered, this,
              [this] { emit pasted(QGuiApplication::clipboard()->text()); });
    }
    menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return false;
}

}  // namespace tavorin
