// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace tavorin {

// Asked before a save would replace what the user may not mean to: an existing file
// chosen in a save dialog (whose own question would be in English), and a file changed on
// disk since the chart was opened or saved. "Ne" stops that save: the dialog comes back,
// or the command is cancelled.
inline QString ReplaceQuestion(const QString& path) {
  return QStringLiteral("Datoteka »%1« že obstaja. Jo zamenjam?").arg(QFileInfo(path).fileName());
}

// The same for a file the user chose in no dialog (a name from the command line or from a
// recovery copy): its folder is named too.
inline QString ReplaceUnchosenQuestion(const QString& path) {
  const QFileInfo file(path);
  return QStringLiteral("Datoteka »%1« v mapi »%2« že obstaja. Jo zamenjam?")
      .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

inline QString ChangedOnDiskQuestion(const QString& path) {
  return QStringLiteral("Datoteka »%1« se je medtem spremenila na disku. Jo vseeno prepišem?")
      .arg(QFileInfo(path).fileName());
}

// The third answer of the unsaved-changes questions, shown as a button of its own.
inline constexpr char16_t CancelAnswer[] = u"Prekliči";

}  // namespace tavorin
