#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace tavorin::platform {

std::string ErrorReason(int code) {
  switch (code) {
    case ENOENT: return "datoteke ali mape na tej poti ni";
    case EACCES: return "za to ni dovoljenja";
    case ENOSPC: return "disk je poln";
    case EISDIR: return "to je mapa, ne datoteka";
    case ENAMETOOLONG: return "ime je predolgo";
  }
  return std::string("sistem pravi: ") + std::strerror(code);
}

}  // namespace tavorin::platform
