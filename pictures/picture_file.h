// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"
#include "chart/chart_state.h"
#include "platform/safe_save.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>
#include <span>

class QPagedPaintDevice;
class QPainter;

namespace tavorin {

enum class PictureFormat { Png, Bmp, Svg, Pdf };

// By the name's ending, or nothing for one the program does not write.
std::optional<PictureFormat> PictureFormatFor(const QString& path);
std::optional<PictureFormat> PictureFormatNamed(const QString& name);  // "png", "svg", ...
QString PictureSuffix(PictureFormat format);
// Why the picture `path` was not written: `why`, with its name.
QString CannotWritePictureMessage(const QString& path, const QString& why);
// Why `path` names no picture the program writes.
QString NoPictureFormatMessage(const QString& path);

inline constexpr int DefaultPrintScale = 4;  // about 300 dpi for the 96 dpi chart
// One chart pixel at the chart's design density: every picture keeps the size the chart has
// on such a screen (244 pixels = 64.6 mm), a raster K times larger K times the density.
inline constexpr int ChartDotsPerInch = 96;
// The device density of the PDF pages the program writes itself.
inline constexpr int PrintDotsPerInch = 1200;
inline constexpr int MaxPictureHeight = 20000;

// Draws `state` `height` chart pixels high and writes it to `path`: raster formats `scale`
// times larger, vector formats at the chart's own size with the same geometry and text.
// The file takes the place of an old one only once it is whole.
Expected<> WritePicture(const ChartState& state, int height, int scale, PictureFormat format,
                        const QString& path);

// WritePicture in its two steps, so that a batch can draw on many threads and write on one:
// the picture for `path` drawn whole in memory (no file touched), then written.
using EncodedPicture = Expected<QByteArray>;
EncodedPicture EncodePicture(const ChartState& state, int height, int scale, PictureFormat format,
                             const QString& path);
// With `gathered`, a new file waits there for the batch's one flush to the disk; a file of
// `kept` is never written over.
Expected<> WriteEncodedPicture(const EncodedPicture& picture, const QString& path,
                               platform::GatheredWrites* gathered = nullptr,
                               const platform::KeptFiles& kept = {});

// The chart of `state`, `size` chart pixels, on white paper with the vector canvas: `painter`
// paints in chart pixels from the chart's corner.
void DrawVectorChart(QPainter& painter, const ChartState& state, QSize size);

// Prints `state`, `height` chart pixels high, on one page of `printer` with the vector canvas
// at the chart's true size (as on a 96-dpi screen), centred on the paper. Nothing is printed
// for a chart that cannot be drawn.
Expected<> PrintChart(const ChartState& state, int height, QPagedPaintDevice& printer);
// The same for several charts side by side, left to right, as one picture in the middle.
Expected<> PrintCharts(std::span<const ChartState> charts, int height, QPagedPaintDevice& printer);

}  // namespace tavorin
