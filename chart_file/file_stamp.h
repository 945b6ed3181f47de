// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_status.h"

#include <QByteArray>
#include <QByteArrayView>

namespace tavorin {

// What a file was when the program last read or wrote it: whether another program (or
// another window) changed it meanwhile shows as a different stamp.
struct FileStamp {
  qint64 size = 0;
  qint64 modified = 0;  // nanoseconds since the epoch
  QByteArray sha256;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of a file of this status whose content that counts is `content`.
FileStamp StampOf(const platform::FileStatus& status, QByteArrayView content);

}  // namespace tavorin
