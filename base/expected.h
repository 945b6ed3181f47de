// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>

namespace tavorin {

// The Qt layers' way to fail: a call that can fail returns its value, or an Error whose
// message says why in Slovenian, ready for the user.
using Error = platform::BasicFailure<QString>;
template <typename T = void>
using Expected = platform::BasicResult<T, QString>;

}  // namespace tavorin
