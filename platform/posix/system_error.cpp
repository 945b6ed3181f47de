// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include <array>
#include <cerrno>

namespace tavorin::platform {

namespace {

struct Reason {
  int code;
  const char* words;
};

constexpr std::array<Reason, 22> kReasons{{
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
    // A link the program does not follow, or links that lead round in a circle.
    {ELOOP, "na poti je povezava, ki ji program ne sledi, ali preveč povezav"},
    {EBUSY, "datoteko ali napravo ima v rabi sistem ali drug program"},
    {ETXTBSY, "datoteko ima v rabi drug program"},
    {ENOMEM, "ni dovolj pomnilnika"},
    {ESTALE, "omrežna mapa ni več dosegljiva"},
    {ENXIO, "naprave ni"},
    {EBADF, "izhod je zaprt"},
    {EINVAL, "ime ni veljavno"},
    {EAGAIN, "sistem je preobremenjen; poskusi znova"},
}};

}  // namespace

std::string ErrorReason(int code) {
  for (const Reason& reason : kReasons) {
    if (reason.code == code) return reason.words;
  }
  // The system's own words are English: its number, which a helper can look up.
  return "sistem pravi: napaka " + std::to_string(code);
}

}  // namespace tavorin::platform
