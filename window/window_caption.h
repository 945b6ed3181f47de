// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tavorin {

// "Tavorin", or "Tavorin - " and the file's name with its extension turned into a blank.
QString WindowCaption(const QString& chartFileName);

}  // namespace tavorin
