// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace tavorin {

// A user's text inside a message, in Slovenian quotes and cut short when long.
inline QString Quoted(QStringView text) {
  constexpr qsizetype kShown = 40;
  QString shown = text.left(kShown).toString();
  if (text.size() > kShown) shown += u'…';
  return u'»' + shown + u'«';
}

}  // namespace tavorin
