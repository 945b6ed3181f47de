#include "chart_file/file_error.h"

#include <cerrno>
#include <cstring>

namespace tavorin {

QString FileErrorReason(int error) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("ni take datoteke ali mape");
    case EACCES:
    case EPERM:
      return QStringLiteral("ni dovoljenja");
    case ENOSPC:
      return QStringLiteral("na disku ni več prostora");
    case EDQUOT:
      return QStringLiteral("porabljen je ves dovoljeni prostor na disku");
    case EFBIG:
      return QStringLiteral("datoteka bi bila večja, kot jo sistem dovoli");
    case EROFS:
      return QStringLiteral("disk je samo za branje");
    case EISDIR:
      return QStringLiteral("to je mapa");
    case ENOTDIR:
      return QStringLiteral("del poti ni mapa");
    case ENAMETOOLONG:
      return QStringLiteral("ime je predolgo");
    case ELOOP:
      return QStringLiteral("preveč simbolnih povezav");
    case EIO:
      return QStringLiteral("napaka pri branju ali pisanju na disk");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("odprtih je preveč datotek");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

}  // namespace tavorin
