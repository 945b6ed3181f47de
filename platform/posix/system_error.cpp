// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace tavorin::platform {

namespace {

struct Reason {
  int code;
  const char* words;
};

constexpr std::array<Reason, 13> kReasons{{
    {ENOENT, "datoteke ali mape na tej poti ni"},
    {ENOTDIR, "datoteke ali mape na tej poti ni"},
    {EACCES, "za to ni dovoljenja"},
    {EPERM, "za to ni dovoljenja"},
    {ENOSPC, "disk je poln"},
    {EDQUOT, "prostor, ki ti je dodeljen na disku, je porabljen"},
    {EROFS, "disk je samo za branje"},
    {EISDIR, "to je mapa, ne datoteka"},
    {ENAMETOOLONG, "ime je predolgo"},
    {EFBIG, "datoteka je prevelika"},
    {EMFILE, "odprtih je preveč datotek"},
    {ENFILE, "odprtih je preveč datotek"},
    {EIO, "disk se ne odziva (napaka pri branju ali pisanju)"},
}};

}  // namespace

std::string ErrorReason(int code) {
  for (const Reason& reason : kReasons) {
    if (reason.code == code) return reason.words;
  }
  return std::string("sistem pravi: ") + std::strerror(code);
}

}  // namespace tavorin::platform
