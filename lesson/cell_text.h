// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace tavorin {

// "januar, temperatura v °C": a data cell as a screen reader names it.
QString CellPlaceName(int month, int row);

// Why the chart does not draw `text` as it stands, and the likely cause where one is seen:
// "»12,5 « ni število, narisano kot 0: presledek na koncu". Empty for a number and for an
// empty cell. The red cell's tooltip, and what a screen reader hears of such a cell.
QString CellProblem(QStringView text);

// "januar, temperatura v °C: 1,0"; an empty cell is "prazno", a red one says its problem.
QString CellAccessibleText(int month, int row, QStringView text);

}  // namespace tavorin
