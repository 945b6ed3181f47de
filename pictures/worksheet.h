// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"
#include "chart/chart_state.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace tavorin {

// Whether a worksheet can hold `perPage` charts a page: 2, 4 or 6 at their true size on A4.
bool IsWorksheetPerPage(int perPage);
inline constexpr int DefaultWorksheetPerPage = 4;

// The caption of the chart at `index` (from 0) on a worksheet with letters: "A" ... "Z",
// "AA", "AB" ...
QString WorksheetLetter(int index);

// How a worksheet is laid out: what the command line's options and the window's questions
// set before LoadWorksheet and PrintWorksheet.
struct WorksheetPlan {
  QStringList files;
  int perPage = DefaultWorksheetPerPage;
  bool letters = false;    // letters for captions, and a last page saying which is which
  bool sameScale = false;  // every chart in the one preset that holds them all (SharedScale)
  bool answers = false;    // last pages with each chart's place, climate type and figures
};

// The charts of a worksheet, loaded; a file that cannot be loaded or drawn is left out with
// its message, the others kept in their order.
struct Worksheet {
  struct Chart {
    ChartState state;
    QString file;
    QString place;  // its own caption, or the file's name when it has none
  };
  std::vector<Chart> charts;
  QStringList errors;
};
Worksheet LoadWorksheet(const QStringList& files, const QHash<QString, QString>& undecodable = {});

// The one preset for all the charts of a worksheet: the first that holds every value of every
// chart, as a lesson's "the preset that holds them"; where none does, the widest, `unheld`
// naming the charts whose values lie beyond its axes.
struct SharedScale {
  int preset = LastScaleMode;
  QStringList unheld;  // files
};
SharedScale SharedWorksheetScale(const Worksheet& worksheet);

// The charts on A4 portrait pages of `device`, `plan.perPage` a page in rows of two (one
// for two a page), each at its true size in the middle of its share of the paper; with
// `plan.answers` the answer pages follow, with `plan.letters` alone the key.
Expected<> PrintWorksheet(const Worksheet& worksheet, const WorksheetPlan& plan, QPagedPaintDevice& device);

}  // namespace tavorin
