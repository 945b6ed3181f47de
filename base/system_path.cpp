// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/system_path.h"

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

}  // namespace tavorin
