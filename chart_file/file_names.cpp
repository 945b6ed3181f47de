// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/file_names.h"

#include <QFile>

namespace tavorin {

// The bytes are decoded and then encoded back. Any difference means that opening the file by its
// text would reach another name.
QString UndecodableNameReason(QByteArrayView raw) {
  const QString decoded = QFile::decodeName(raw.toByteArray());
  if (QFile::encodeName(decoded) == raw) return {};
  return QStringLiteral(
             "ime »%1« ni zapisano v UTF-8, zato ga program ne more odpreti ne shraniti "
             "pod istim imenom; datoteko preimenujte")
      .arg(decoded);
}

QHash<QString, QString> UndecodableArguments(int argc, const char* const argv[]) {
  QHash<QString, QString> undecodable;
  // The loop starts at 1, so the program's own name is never checked.
  for (int i = 1; i < argc; ++i) {
    const QByteArrayView raw(argv[i]);
    if (const QString why = UndecodableNameReason(raw); !why.isEmpty()) {
      // Keyed by the decoded text, as the caller will see the name. Two arguments that decode
      // alike leave one entry.
      undecodable.insert(QFile::decodeName(raw.toByteArray()), why);
    }
  }
  return undecodable;
}

}  // namespace tavorin
