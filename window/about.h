// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tavorin {

// What "O programu" says: the version, the licences, the examples' source, what is new.
QString AboutText(const QString& version);

// The guide "Navodila" shipped inside the program, as HTML.
QString GuideHtml();

}  // namespace tavorin
