// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/example_charts.h"

#include "chart_file/chart_file.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

#include <algorithm>

namespace tavorin {

namespace {

// A program of the build tree, not an installed copy, finds the source tree's examples.
bool InBuildTree(const QString& programFolder) {
  const QString tree = QDir::cleanPath(QStringLiteral(TAVORIN_BUILD_TREE));
  const QString folder = QDir::cleanPath(programFolder);
  return folder == tree || folder.startsWith(tree + u'/');
}

}  // namespace

QStringList ExampleFolders(const QString& programFolder) {
  if (programFolder.isEmpty()) return {};
  const QDir program(programFolder);
  QStringList folders;
  if (InBuildTree(programFolder)) folders << QStringLiteral(TAVORIN_SOURCE_EXAMPLES);
  // Where the installation puts them, from the program's folder, as the build laid it out.
  folders << QDir::cleanPath(program.filePath(QStringLiteral(TAVORIN_EXAMPLES_FROM_PROGRAM)));
  return folders;
}

std::vector<ExampleChart> FindExamples(const QStringList& folders) {
  std::vector<ExampleChart> examples;
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.") + QLatin1StringView(ChartFileSuffix)}, QDir::Files)) {
      ChartState chart;
      const QString path = dir.filePath(name);
      if (LoadChartFile(path, chart)) examples.push_back({chart.caption, path});
    }
    if (!examples.empty()) break;
  }
  QCollator collator{QLocale(QLocale::Slovenian, QLocale::Slovenia)};
  std::sort(examples.begin(), examples.end(), [&collator](const ExampleChart& a, const ExampleChart& b) {
    return collator.compare(a.place, b.place) < 0;
  });
  return examples;
}

}  // namespace tavorin
