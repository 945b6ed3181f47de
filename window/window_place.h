// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>

namespace tavorin {

// Where the window opens, its frame `frame` around the client area: at `position` with a
// client area of `client`, made no larger than the screen's free area `available` and no
// smaller than `least`, then moved as little as needed to lie inside the area. Gives the
// frame's rectangle.
QRect PlaceWindow(const QPoint& position, const QSize& client, const QSize& least, const QMargins& frame,
                  const QRect& available);

// The least client size, from `least`, that a window manager keeps whole at `ratio` device
// pixels a logical one: it sizes a window in steps of one logical pixel's device pixels
// rounded (two at 1.5), rounding down, so a least size between steps would lose its last
// device row and column.
QSize InWholeSteps(const QSize& least, qreal ratio);

}  // namespace tavorin
