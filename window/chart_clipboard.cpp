// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_clipboard.h"

#include "pictures/picture_file.h"
#include "platform/system.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tavorin {

QMimeData* ChartMimeData(const QImage& image, const ChartState& state, int height) {
  auto* data = new QMimeData;
  // The bitmap types (and on Windows CF_DIB) come from the picture itself.
  data->setImageData(image);
  const EncodedPicture png = EncodePicture(state, height, DefaultPrintScale, PictureFormat::Png, QString());
  const EncodedPicture svg = EncodePicture(state, height, 1, PictureFormat::Svg, QString());
  // A chart that cannot be drawn has its picture alone, as far as it was drawn.
  if (!png || !svg) return data;
  if constexpr (platform::kWindows) {
    // Qt's converter for images serves "PNG" from the picture itself; the larger PNG goes as
    // the registered format of that name, ahead of it, and SVG under its MIME name, which
    // Windows programs register too.
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"PNG\""), *png);
  } else {
    // Data set for a type takes the place of what Qt would derive from the picture.
    data->setData(QStringLiteral("image/png"), *png);
  }
  data->setData(QStringLiteral("image/svg+xml"), *svg);
  return data;
}

void SystemClipboard::SetImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

void SystemClipboard::SetChart(const QImage& image, const ChartState& state, int height) {
  QGuiApplication::clipboard()->setMimeData(ChartMimeData(image, state, height));
}
void SystemClipboard::SetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace tavorin
