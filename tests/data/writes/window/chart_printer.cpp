// Planted for the write check: the print dialog's own file may pass, a picture saved beside it not.
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>

void Planted(QPrinter& printer, const QImage& image, const QString& path) {
  QPrintDialog dialog(&printer);
  image.save(path);
}
