/*
 * Holds the last image given to SetPicture and paints it unscaled from the top-left corner; each
 * resize emits resized so the owner can redraw.
 */
#include "app/chart_picture.h"

#include <QPainter>

namespace tavorin {

void ChartPicture::SetPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void ChartPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_picture);
}

void ChartPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit resized();
}

}  // namespace tavorin
