// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tavorin {

// An example chart as "Odpri primer" lists it: by its place.
struct ExampleChart {
  QString place;
  QString path;
};

// Where the examples may stand, first choice first, for a program in `programFolder`: the
// source tree's for a program of the build tree, the installation's share/tavorin/examples,
// and the program's own folder (Windows).
QStringList ExampleFolders(const QString& programFolder);

// The chart files of the first of `folders` that holds any, by place in Slovenian order; a
// file that cannot be read is left out.
std::vector<ExampleChart> FindExamples(const QStringList& folders);

}  // namespace tavorin
