#include "chart_file/file_stamp.h"

#include <QCryptographicHash>

namespace tavorin {

FileStamp StampOf(const struct stat& status, QByteArrayView content) {
  constexpr qint64 kNanosecondsPerSecond = 1'000'000'000;
  return {static_cast<qint64>(status.st_size),
          static_cast<qint64>(status.st_mtim.tv_sec) * kNanosecondsPerSecond + status.st_mtim.tv_nsec,
          QCryptographicHash::hash(content, QCryptographicHash::Sha256)};
}

}  // namespace tavorin
