// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/system_path.h"

#include "platform/system.h"

#include <QFile>

namespace tavorin {

platform::Result<std::filesystem::path> SystemPath(const QString& name) {
  // Wide names hold every character of a QString.
  if constexpr (platform::kWindows) return std::filesystem::path(name.toStdWString());
  // encodeName uses the system's file name encoding; if decoding its bytes does not give the same
  // name back, a character was lost, and writing to that path would touch a different file.
  const QByteArray encoded = QFile::encodeName(name);
  if (QFile::decodeName(encoded) != name)
    return platform::Failure{"ime ima znak, ki ga sistem v imenu datoteke ne more zapisati"};
  return std::filesystem::path(encoded.toStdString());
}

QString PathText(const std::filesystem::path& path) {
  // This reverses SystemPath: wide strings on Windows, the system's file name encoding elsewhere.
  if constexpr (platform::kWindows) return QString::fromStdWString(path.wstring());
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace tavorin
