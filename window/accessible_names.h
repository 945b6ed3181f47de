// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Ui {
class Form1;
}

namespace tavorin {

// The Slovenian names and descriptions a screen reader gives the window's controls; the
// caption field is named by its label.
void NameControls(Ui::Form1& ui);

}  // namespace tavorin
