// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which system the program is built for, as constants: code above this layer asks these
// instead of the preprocessor.

namespace tavorin::platform {

enum class System { Linux, MacOs, OtherPosix, Windows };

#if defined(_WIN32)
inline constexpr System kSystem = System::Windows;
#elif defined(__APPLE__)
inline constexpr System kSystem = System::MacOs;
#elif defined(__linux__)
inline constexpr System kSystem = System::Linux;
#else
inline constexpr System kSystem = System::OtherPosix;
#endif

inline constexpr bool kWindows = kSystem == System::Windows;

// Built on the POSIX calls alone (TAVORIN_PLAIN_POSIX), without Linux's fast paths.
#if defined(TAVORIN_PLAIN_POSIX)
inline constexpr bool kPlainPosix = true;
#else
inline constexpr bool kPlainPosix = false;
#endif

}  // namespace tavorin::platform
