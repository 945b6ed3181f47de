// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace tavorin {

// The longest caption or cell a field edits. A keystroke in a line edit costs more than its
// length grows (offscreen, to the new picture: 0.5 ms at 4 000 characters, 2.5 ms at
// 16 000, 8 ms at 32 000); a real caption or cell is some tens. A longer text, which only a
// file brings, is shown by its start and refused for editing; the chart and the file keep
// all of it.
inline constexpr qsizetype MaxEditableText = 10'000;
// The most of a longer text a field or cell shows.
inline constexpr qsizetype ShownTextLength = 256;

inline bool EditableText(QStringView text) { return text.size() <= MaxEditableText; }
// The start of a text too long to show whole, with "…" after it.
QString ShownText(const QString& text);
// Why a text of `length` characters is not edited.
QString TooLongToEditNote(qsizetype length);
// Why an edit that would make a text of `length` characters is refused.
QString EditTooLongNote(qsizetype length);

// Tells, with TooLongToEditNote, a user who types into a line edit that holds such a text
// (read-only, its tooltip the note), and keeps the key from going further.
class RefusedEditNotifier final : public QObject {
  Q_OBJECT
 public:
  explicit RefusedEditNotifier(QLineEdit& edit);

 signals:
  void noted(const QString& note);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QLineEdit& m_edit;
};

// Shows `text` in `edit`, whole and editable or, beyond MaxEditableText, by its start,
// read-only, with the note as its tooltip. No textChanged: the program's own change.
void ShowEditableText(QLineEdit& edit, const QString& text);

}  // namespace tavorin
