// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavorin {

// Both setters pass their argument straight to the application's clipboard, replacing what it
// held.
void SystemClipboard::SetImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

void SystemClipboard::SetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace tavorin
