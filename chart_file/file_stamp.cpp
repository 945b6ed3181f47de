// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/file_stamp.h"

#include <QCryptographicHash>

namespace tavorin {

// The comparison covers size, modification time and the SHA-256 of the content, so a change that
// keeps the size and time still shows.
FileStamp StampOf(const platform::FileStatus& status, QByteArrayView content) {
  return {static_cast<qint64>(status.size), status.modifiedNs,
          QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
}

}  // namespace tavorin
