// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_place.h"

#include <algorithm>

namespace tavorin {

namespace {

// The start of a span of `length` from `wanted`, inside [first, first + room) where it fits.
int Within(int wanted, int length, int first, int room) {
  return std::clamp(wanted, first, std::max(first, first + room - length));
}

// The smallest length from `least` whose device length is a whole number of steps.
int InWholeSteps(int least, qreal ratio) {
  const int step = std::max(1, qRound(ratio));
  int length = least;
  while (qRound(length * ratio) % step != 0) ++length;
  return length;
}

}  // namespace

QSize InWholeSteps(const QSize& least, qreal ratio) {
  return {InWholeSteps(least.width(), ratio), InWholeSteps(least.height(), ratio)};
}

QRect PlaceWindow(const QPoint& position, const QSize& client, const QSize& least, const QMargins& frame,
                  const QRect& available) {
  const QSize edges(frame.left() + frame.right(), frame.top() + frame.bottom());
  const QSize size = (client + edges).boundedTo(available.size()).expandedTo(least + edges);
  return {QPoint(Within(position.x(), size.width(), available.x(), available.width()),
                 Within(position.y(), size.height(), available.y(), available.height())),
          size};
}

}  // namespace tavorin
