// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"

#include <QImage>
#include <QString>

class QMimeData;

namespace tavorin {

// Where the copy button puts the picture, and "Kopiraj opis" the chart's description; tests
// put a stand-in here.
class ChartClipboard {
 public:
  virtual ~ChartClipboard() = default;
  virtual void SetImage(const QImage& image) = 0;
  // The chart's own picture `image` of `state`, `height` chart pixels high, and beside it
  // what a word processor takes for print; a stand-in may take the picture alone.
  virtual void SetChart(const QImage& image, const ChartState& state, int height) {
    Q_UNUSED(state);
    Q_UNUSED(height);
    SetImage(image);
  }
  virtual void SetText(const QString& text) = 0;
};

// The clipboard's contents for a copied chart, in the formats of this platform, first the
// one a word processor should take: on X11 (and Wayland, macOS) the picture's own bitmap
// types Qt derives from it, and SVG and a PNG four times larger that records its density, so
// that it is pasted at 64.6 mm and prints sharp; on Windows CF_DIB of the picture, then that
// PNG, then the SVG.
QMimeData* ChartMimeData(const QImage& image, const ChartState& state, int height);

class SystemClipboard final : public ChartClipboard {
 public:
  void SetImage(const QImage& image) override;
  void SetChart(const QImage& image, const ChartState& state, int height) override;
  void SetText(const QString& text) override;
};

}  // namespace tavorin
