// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tavorin {

// The options Qt takes itself, as --help-all lists them, in Slovenian: their value names
// ours, their descriptions from the catalogue, where Qt's own listing keeps English.
QString QtOptionsHelp();

}  // namespace tavorin
