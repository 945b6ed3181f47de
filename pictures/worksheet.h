// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "base/expected.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;

namespace tavorin {

// Whether a worksheet can hold `perPage` charts a page: 2, 4 or 6 at their true size on A4.
bool IsWorksheetPerPage(int perPage);
inline constexpr int DefaultWorksheetPerPage = 4;

// The caption of the chart at `index` (from 0) on a worksheet with letters: "A" ... "Z",
// "AA", "AB" ...
QString WorksheetLetter(int index);

struct WorksheetPlan {
  QStringList files;
  int perPage = DefaultWorksheetPerPage;
  bool letters = false;  // letters for captions, and a last page saying which is which
};

// The charts of a worksheet, loaded; a file that cannot be loaded or drawn is left out with
// its message, the others kept in their order.
struct Worksheet {
  struct Chart {
    ChartState state;
    QString place;  // its own caption, or the file's name when it has none
  };
  std::vector<Chart> charts;
  QStringList errors;
};
Worksheet LoadWorksheet(const QStringList& files, const QHash<QString, QString>& undecodable = {});

// The charts on A4 portrait pages of `device`, `plan.perPage` a page in rows of two (one
// for two a page), each at its true size in the middle of its share of the paper.
Expected<> PrintWorksheet(const Worksheet& worksheet, const WorksheetPlan& plan, QPagedPaintDevice& device);

}  // namespace tavorin
