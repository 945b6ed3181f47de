// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/chart_document.h"

#include <QUndoCommand>

namespace tavorin {

// An unsaved change that leaves the chart as it is: a step in its history, as a typed one
// would be, for the tests of what is asked and kept while something is unsaved.
inline void MarkUnsaved(ChartDocument& document) {
  document.History().Stack().push(new QUndoCommand(QStringLiteral("sprememba")));
}

}  // namespace tavorin
