// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavorin {

// A text made storable in code page 1250, and what that changed.
struct FoldedText {
  QString text;
  QStringList replaced;  // "ã → a", each character once, in the order met
  QStringList refused;   // characters left out, each once
  // One short note for the user on what changed and why; empty when nothing did.
  QString note;
};

// Keeps every character code page 1250 holds. Another letter becomes the nearest one the
// page holds with the same base letter (ã → a, ố → ô), the minus sign "-"; a character
// without one (ø, 中) is left out.
FoldedText FoldToCp1250(QStringView text);

// The note on characters replaced ("ã → a") and left out; empty when there are none.
QString FoldingNote(const QStringList& replaced, const QStringList& refused);

}  // namespace tavorin
