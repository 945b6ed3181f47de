// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/file_names.h"

#include <QFile>

namespace tavorin {

platform::Result<std::filesystem::path> SystemPath(const QString& name) {
#ifdef Q_OS_WIN
  // Wide names hold every character of a QString.
  return std::filesystem::path(name.toStdWString());
#else
  const QByteArray encoded = QFile::encodeName(name);
  if (QFile::decodeName(encoded) != name)
    return platform::Failure{"ime ima znak, ki ga sistem v imenu datoteke ne more zapisati"};
  return std::filesystem::path(encoded.toStdString());
#endif
}

QString PathText(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
  return QString::fromStdWString(path.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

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
  for (int i = 1; i < argc; ++i) {
    const QByteArrayView raw(argv[i]);
    if (const QString why = UndecodableNameReason(raw); !why.isEmpty()) {
      undecodable.insert(QFile::decodeName(raw.toByteArray()), why);
    }
  }
  return undecodable;
}

}  // namespace tavorin
