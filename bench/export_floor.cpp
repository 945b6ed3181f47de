// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for whole-process export runs: the least a Qt program pays to write N blank
// pictures of the chart's size, started the way the export starts.
//
//   tavorin_export_floor png|svg N FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>

#include <cstdio>

namespace {

const QSize kSize(244, 291);

bool WriteBlankPng(const QString& path) {
  QImage image(kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QImageWriter writer(path, "png");
  return writer.write(image);
}

bool WriteBlankSvg(const QString& path) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(kSize);
  svg.setViewBox(QRect(QPoint(0, 0), kSize));
  svg.setResolution(96);
  QPainter painter(&svg);
  painter.fillRect(QRect(QPoint(0, 0), kSize), Qt::white);
  return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  bool ok = arguments.size() == 4;
  const int count = ok ? arguments[2].toInt(&ok) : 0;
  const bool png = ok && arguments[1] == u"png";
  if (!ok || (!png && arguments[1] != u"svg")) {
    QTextStream(stderr) << "usage: tavorin_export_floor png|svg N FOLDER\n";
    return 2;
  }
  const QDir folder(arguments[3]);
  for (int i = 0; i < count; ++i) {
    const QString path = folder.filePath(QStringLiteral("blank%1.%2").arg(i).arg(arguments[1]));
    if (!(png ? WriteBlankPng(path) : WriteBlankSvg(path))) {
      QTextStream(stderr) << "tavorin_export_floor: cannot write " << path << '\n';
      return 1;
    }
  }
  return 0;
}
