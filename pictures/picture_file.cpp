// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/picture_file.h"

#include "base/system_path.h"
#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart/svg_canvas.h"
#include "chart/vector_canvas.h"
#include "chart_file/file_names.h"
#include "pictures/two_colour_image.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <array>

namespace tavorin {

namespace {

constexpr int kDotsPerInch = ChartDotsPerInch;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kPointsPerInch = 72;

struct FormatName {
  PictureFormat format;
  const char* suffix;
};
constexpr std::array<FormatName, 4> kFormats{{
    {PictureFormat::Png, "png"},
    {PictureFormat::Bmp, "bmp"},
    {PictureFormat::Svg, "svg"},
    {PictureFormat::Pdf, "pdf"},
}};

QPageSize PdfPageSize(QSize chartSize) {
  // Qt's pages are whole points: 244 pixels are exactly 183, and a height that is not is
  // rounded up rather than cut.
  const auto points = [](int pixels) { return (pixels * kPointsPerInch + kDotsPerInch - 1) / kDotsPerInch; };
  return QPageSize(QSize(points(chartSize.width()), points(chartSize.height())), QPageSize::Point, QString(),
                   QPageSize::ExactMatch);
}

QByteArray Encode(const ChartState& state, QSize size, int scale, PictureFormat format, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Bmp: {
      QImage picture;
      DrawChart(state, size, picture, scale);
      const int dotsPerMetre = qRound(kDotsPerInch * scale * 1000 / kMillimetresPerInch);
      picture.setDotsPerMeterX(dotsPerMetre);
      picture.setDotsPerMeterY(dotsPerMetre);
      // The chart's two colours at a bit a pixel; Qt's writer for whatever else it holds.
      std::optional<QByteArray> twoColour =
          format == PictureFormat::Png ? EncodeTwoColourPng(picture) : EncodeTwoColourBmp(picture);
      if (twoColour) return *std::move(twoColour);
      QImageWriter writer(&buffer, PictureSuffix(format).toLatin1());
      // Said in our words: Qt's are English. A picture that could not be made is memory.
      if (picture.isNull())
        *error = QStringLiteral("za sliko te velikosti ni dovolj pomnilnika");
      else if (!writer.write(picture))
        *error = QStringLiteral("slike ni bilo mogoče kodirati");
      break;
    }
    case PictureFormat::Svg: {
      SvgCanvas svg(buffer, size, kMillimetresPerInch / kDotsPerInch,
                    state.caption.isEmpty() ? QStringLiteral("Tavorin") : state.caption);
      DrawChartOn(svg, state);
      if (!svg.Finish()) *error = buffer.errorString();
      break;
    }
    case PictureFormat::Pdf: {
      QPdfWriter pdf(&buffer);
      pdf.setResolution(kDotsPerInch);
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      pdf.setPageSize(PdfPageSize(size));
      pdf.setTitle(state.caption.isEmpty() ? QStringLiteral("Tavorin") : state.caption);
      pdf.setCreator(QStringLiteral("Tavorin"));
      QPainter painter(&pdf);
      DrawVectorChart(painter, state, size);
      break;
    }
  }
  return bytes;
}

}  // namespace

QString CannotWritePictureMessage(const QString& path, const QString& why) {
  return QStringLiteral("Slike »%1« ni mogoče zapisati: %2").arg(QDir::toNativeSeparators(path), why);
}

std::optional<PictureFormat> PictureFormatNamed(const QString& name) {
  for (const FormatName& entry : kFormats) {
    if (name.compare(QLatin1StringView(entry.suffix), Qt::CaseInsensitive) == 0) return entry.format;
  }
  return std::nullopt;
}

std::optional<PictureFormat> PictureFormatFor(const QString& path) {
  return PictureFormatNamed(QFileInfo(path).suffix());
}

QString PictureSuffix(PictureFormat format) {
  for (const FormatName& entry : kFormats) {
    if (entry.format == format) return QLatin1StringView(entry.suffix);
  }
  return {};
}

QString NoPictureFormatMessage(const QString& path) {
  return QStringLiteral("Slike »%1« ni mogoče zapisati: ime mora imeti končnico .png, .bmp, .svg ali .pdf.")
      .arg(QDir::toNativeSeparators(path));
}

EncodedPicture EncodePicture(const ChartState& state, int height, int scale, PictureFormat format,
                             const QString& path) {
  // Drawn whole in memory first: an error leaves no file, and the encoder never meets a
  // failing disk.
  QString error;
  QByteArray bytes;
  try {
    bytes = Encode(state, QSize(ChartImageWidth, height), scale, format, &error);
  } catch (const ChartFloatError& floatError) {
    return Error{floatError.message()};
  }
  if (!error.isEmpty()) return Error{CannotWritePictureMessage(path, error)};
  return bytes;
}

Expected<> WriteEncodedPicture(const EncodedPicture& picture, const QString& path,
                               platform::GatheredWrites* gathered, const platform::KeptFiles& kept) {
  if (!picture) return Error{picture.Reason()};
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return Error{CannotWritePictureMessage(path, ReasonText(name.Reason()))};
  const platform::Result<> written = gathered ? gathered->Write(*name, AsBytes(*picture))
                                              : platform::WriteFileSafely(*name, AsBytes(*picture), kept);
  if (!written) return Error{CannotWritePictureMessage(path, ReasonText(written.Reason()))};
  return {};
}

Expected<> WritePicture(const ChartState& state, int height, int scale, PictureFormat format,
                        const QString& path) {
  return WriteEncodedPicture(EncodePicture(state, height, scale, format, path), path);
}

void DrawVectorChart(QPainter& painter, const ChartState& state, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgba(PaperColor));
  VectorCanvas canvas(painter, size);
  DrawChartOn(canvas, state);
}

Expected<> PrintChart(const ChartState& state, int height, QPagedPaintDevice& printer) {
  return PrintCharts({&state, 1}, height, printer);
}

Expected<> PrintCharts(std::span<const ChartState> charts, int height, QPagedPaintDevice& printer) {
  const QSize size(ChartImageWidth, height);
  // A value a chart cannot place is found before anything reaches the printer.
  try {
    for (const ChartState& state : charts) {
      QImage probe;
      DrawChart(state, size, probe);
    }
  } catch (const ChartFloatError& floatError) {
    return Error{floatError.message()};
  }
  QPainter painter;
  if (!painter.begin(&printer)) return Error{QStringLiteral("Tiskalnik se ni odzval; tavorin ni natisnjen.")};
  // Device pixels per chart pixel, and the charts' corner in the middle of the paper, measured
  // from the printable area where the painter starts.
  const double dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
  const QPageLayout layout = printer.pageLayout();
  const QRectF paper = layout.fullRectPixels(printer.logicalDpiX());
  const QRectF printable = layout.paintRectPixels(printer.logicalDpiX());
  const QSizeF shown(double(charts.size()) * size.width() * dpiX / kDotsPerInch,
                     size.height() * dpiY / kDotsPerInch);
  painter.translate((paper.width() - shown.width()) / 2 - printable.left(),
                    (paper.height() - shown.height()) / 2 - printable.top());
  painter.scale(dpiX / kDotsPerInch, dpiY / kDotsPerInch);
  for (std::size_t i = 0; i < charts.size(); ++i) {
    painter.save();
    painter.translate(double(i) * size.width(), 0);
    DrawVectorChart(painter, charts[i], size);
    painter.restore();
  }
  if (!painter.end()) return Error{QStringLiteral("Tiskanje se ni končalo; tavorin morda ni natisnjen.")};
  return {};
}

}  // namespace tavorin
