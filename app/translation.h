// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace tavorin {

// Qt's own texts (dialog buttons and labels, the command line's help and errors, file
// errors) in Slovenian, like the rest of the program, whatever the system's language:
// our catalogue, over Debian's older one where that has a text ours lacks. Returns
// whether ours was found.
bool InstallTranslations(QCoreApplication& app);

// Removes what InstallTranslations installed (tests compare with Qt's own English).
void RemoveTranslations(QCoreApplication& app);

}  // namespace tavorin
