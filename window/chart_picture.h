// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavorin {

class ChartDocument;

// Shows the picture of the last redraw, unscaled, from its top-left corner. On a denser
// screen it shows a larger drawing of the same chart in its place, so the chart stays sharp.
// It watches its document: the chart is drawn afresh on each change, at each new size and
// on a screen of another density.
class ChartPicture final : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // Shows `document`'s chart from now on, drawn at once.
  void Watch(const ChartDocument& document);
  // How the document's chart is shown (beside a compared one, in the preset that holds both);
  // as it is where none is given. Drawn afresh at once.
  using ChartView = std::function<ChartState(const ChartState&)>;
  void SetView(ChartView view);
  // Shows `chart`, which no document holds, `height` of its pixels high: a read-only chart.
  void ShowFixed(const ChartState& chart, int height);
  // The chart's own picture, whatever the screen.
  const QImage& Picture() const { return m_picture; }
  const QImage& ScreenPicture() const { return m_screen.isNull() ? m_picture : m_screen; }

  // Shown `zoom` times larger, as wide as that; the window keeps the chart whole at `held`
  // times (`zoom` itself, or less where the scale follows the window's size).
  void SetZoom(int zoom, int held);
  int Zoom() const { return m_zoom; }
  int HeldZoom() const { return m_held; }
  // The chart's own height, in its pixels, that the widget shows at its zoom.
  int ChartHeight() const;

 signals:
  // The chart could not be drawn whole: said once, until a drawing succeeds again.
  void drawingFailed(const QString& message);
  // Drawn afresh, at whatever size and scale.
  void drawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The chart drawn afresh at this size, for this screen; a value it cannot place stops it
  // there and is said by drawingFailed.
  void Draw();

  const ChartDocument* m_document = nullptr;
  ChartView m_view;
  std::optional<ChartState> m_fixed;
  int m_fixedHeight = 0;
  QImage m_picture;
  QImage m_screen;
  qreal m_ratio = 1;          // of the screen the pictures were drawn for
  QString m_standingFailure;  // of the last drawing, until one succeeds
  int m_zoom = 1;
  int m_held = 1;
};

}  // namespace tavorin
