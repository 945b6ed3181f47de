// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/long_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <limits>

namespace tavorin {

namespace {

QString Count(qsizetype n) { return QLocale(QLocale::Slovenian).toString(n); }

}  // namespace

QString ShownText(const QString& text) {
  return text.size() > ShownTextLength ? text.left(ShownTextLength) + u'…' : text;
}

QString TooLongToEditNote(qsizetype length) {
  return QStringLiteral(
             "Besedilo ima %1 znakov, preveč za urejanje (največ %2). V grafu in v datoteki ostane celo.")
      .arg(Count(length), Count(MaxEditableText));
}

QString EditTooLongNote(qsizetype length) {
  return QStringLiteral(
             "Besedilo bi imelo %1 znakov, za urejanje jih je lahko največ %2: sprememba ni sprejeta.")
      .arg(Count(length), Count(MaxEditableText));
}

RefusedEditNotifier::RefusedEditNotifier(QLineEdit& edit) : QObject(&edit), m_edit(edit) {
  edit.installEventFilter(this);
}

bool RefusedEditNotifier::eventFilter(QObject* object, QEvent* event) {
  // The event's type first: while the field is destroyed, its events come to a QObject only.
  if (event->type() != QEvent::KeyPress || object != &m_edit || !m_edit.isReadOnly() ||
      static_cast<QKeyEvent*>(event)->text().isEmpty())
    return false;
  // Taken here: a read-only field would hand the key on, and the grid take it for an edit.
  emit noted(m_edit.toolTip());
  return true;
}

void ShowEditableText(QLineEdit& edit, const QString& text) {
  const QSignalBlocker blocker(edit);
  const bool editable = EditableText(text);
  // The validator refuses what grows beyond the limit, and says so; the field itself cuts
  // nothing. Set once: it sets the text again, which clears the undo steps.
  if (edit.maxLength() != std::numeric_limits<int>::max()) edit.setMaxLength(std::numeric_limits<int>::max());
  edit.setReadOnly(!editable);
  edit.setToolTip(editable ? QString() : TooLongToEditNote(text.size()));
  // setText would also clear the undo steps.
  if (const QString shown = editable ? text : ShownText(text); edit.text() != shown) edit.setText(shown);
}

}  // namespace tavorin
