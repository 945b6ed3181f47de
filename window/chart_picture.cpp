// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_picture.h"

#include "chart/geometry.h"
#include "window/grid/cell_marks.h"

#include <QPainter>

namespace tavorin {

void ChartPicture::SetPicture(const QImage& picture, const QImage& screen) {
  m_picture = picture;
  m_screen = screen;
  m_ratio = devicePixelRatioF();
  if (!m_screen.isNull())
    m_screen.setDevicePixelRatio(double(m_screen.width()) / (double(m_picture.width()) * m_zoom));
  update();
}

void ChartPicture::SetZoom(int zoom, int held) {
  m_zoom = zoom;
  m_held = held;
  setFixedWidth(ChartImageWidth * zoom);
  setMinimumHeight(MinChartImageHeight * held);
}

void ChartPicture::paintEvent(QPaintEvent*) {
  const QImage& shown = ScreenPicture();
  // Moved to a screen of another density: drawn afresh once this paint is over.
  if (devicePixelRatioF() != m_ratio)
    QMetaObject::invokeMethod(this, &ChartPicture::resized, Qt::QueuedConnection);
  QPainter painter(this);
  // Between whole ratios the larger drawing is brought down to the screen's pixels smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(0, 0), shown.deviceIndependentSize()), shown);
  // Reached by Tab, for its context menu; the chart is drawn on white whatever the palette.
  if (hasFocus()) DrawFocusMark(painter, rect(), palette(), Qt::white);
}

void ChartPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit resized();
}

}  // namespace tavorin
