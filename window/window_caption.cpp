// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_caption.h"

#include "chart_file/file_names.h"
#include "platform/system.h"

#include <algorithm>

namespace tavorin {

QString WindowCaption(const QString& chartFileName) {
  QString caption = QString::fromUtf16(UnnamedChartName);
  if (chartFileName.isEmpty()) return caption;
  const QString separators = platform::kWindows ? QStringLiteral("\\/:") : QStringLiteral("/");
  qsizetype start = 0;
  // Each separator gives its last position plus one, and the largest wins; none found leaves 0. On
  // Windows "C:\x\graf.tvr" gives 2 for ':' and 5 for '\', so the name is "graf.tvr".
  for (const QChar separator : separators) start = std::max(start, chartFileName.lastIndexOf(separator) + 1);
  QString name = chartFileName.mid(start);
  const qsizetype dot = name.lastIndexOf(u'.');
  // Only the last dot is cut: "a.b.tvr" gives "a.b", and ".tvr" gives an empty name.
  if (dot >= 0) name.truncate(dot);
  return caption + QStringLiteral(" - ") + name + u' ';
}

}  // namespace tavorin
