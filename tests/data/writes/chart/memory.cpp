// Planted: writes to memory only, which the check must let be.
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

QByteArray InMemory() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  QPainter painter(&pdf);
  painter.save();
  painter.restore();
  return bytes;
}
