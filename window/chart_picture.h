// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace tavorin {

// Shows the picture of the last redraw, unscaled, from its top-left corner. On a denser
// screen it shows a larger drawing of the same chart in its place, so the chart stays sharp.
class ChartPicture final : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // `screen`, when not null, is the chart drawn at a whole scale for this screen.
  void SetPicture(const QImage& picture, const QImage& screen = {});
  // The chart's own picture, whatever the screen.
  const QImage& Picture() const { return m_picture; }
  const QImage& ScreenPicture() const { return m_screen.isNull() ? m_picture : m_screen; }

  // Shown `zoom` times larger, as wide as that; the window keeps the chart whole at `held`
  // times (`zoom` itself, or less where the scale follows the window's size).
  void SetZoom(int zoom, int held);
  int Zoom() const { return m_zoom; }
  int HeldZoom() const { return m_held; }

 signals:
  // The picture is to be drawn again at the new size, or for a screen of another density.
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage m_picture;
  QImage m_screen;
  qreal m_ratio = 1;  // of the screen the pictures were drawn for
  int m_zoom = 1;
  int m_held = 1;
};

}  // namespace tavorin
