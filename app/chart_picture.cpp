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

}  // namespace tavorin
