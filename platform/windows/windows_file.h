#pragma once

// What the Windows files of this layer share; included by them alone.

#include "platform/file_status.h"
#include "platform/system_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace tavorin::platform::windows {

inline Failure LastFailure() { return {ErrorReason(errno)}; }
FileStatus StatusFrom(const struct stat& status);

}  // namespace tavorin::platform::windows
