// SPDX-License-Identifier: GPL-3.0-or-later
// Two-colour PNG and BMP: the files decode to exactly the pixels they were made from.

#include "pictures/two_colour_image.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>

namespace tavorin {
namespace {

using Encoder = std::function<std::optional<QByteArray>(const QImage&)>;

// Pairs a test name with an encoder; the encoder returns nullopt when the picture cannot be held
// exactly, and the refusal test relies on that.
struct Format {
  const char* name;
  Encoder encode;
};

// Each entry runs every parameterized test in this file, and its name becomes part of each test's
// name.
const Format kFormats[] = {
    {"Png", [](const QImage& image) { return EncodeTwoColourPng(image); }},
    {"Bmp", [](const QImage& image) { return EncodeTwoColourBmp(image); }},
    // The options the measurement passed over must stay exact too.
    {"PngLevel9", [](const QImage& image) { return EncodeTwoColourPng(image, {9}); }},
};

// Lets gtest print a Format parameter by its name instead of dumping its bytes.
void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

// The reader is given the format explicitly, so it does not guess from the content; a null result
// is a non-fatal failure carrying the reader's message, and it is still returned, so the
// comparison after it fails too.
QImage Decode(const QByteArray& bytes, const char* format) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
  return image;
}

// Only "Bmp" is read as bmp; both Png and PngLevel9 fall to png, so a new entry in kFormats needs
// its own case here.
const char* ReaderFormat(const Format& format) {
  return std::string_view(format.name) == "Bmp" ? "bmp" : "png";
}

// The first pixel that differs, for a readable failure.
std::string FirstDifference(const QImage& a, const QImage& b) {
  // Checked first so that the loop never reads a pixel of `b` outside its bounds.
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return "at " + std::to_string(x) + "," + std::to_string(y);
  return "none";
}

// Both sides are converted to RGB32, so a decoded palette or one-bit image is compared by its
// colours, not by its format; the resolution is checked on its own.
void ExpectRoundTrip(const Format& format, const QImage& picture) {
  const std::optional<QByteArray> bytes = format.encode(picture);
  // A fatal assertion here returns from this helper only, not from the test that calls it.
  ASSERT_TRUE(bytes);
  const QImage decoded = Decode(*bytes, ReaderFormat(format)).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(decoded, picture.convertToFormat(QImage::Format_RGB32)) << FirstDifference(decoded, picture);
  EXPECT_EQ(decoded.dotsPerMeterX(), picture.dotsPerMeterX());
  EXPECT_EQ(decoded.dotsPerMeterY(), picture.dotsPerMeterY());
}

struct ChartCase {
  const char* chart;
  int scale;
  int height;
};

class TwoColourChart : public ::testing::TestWithParam<std::tuple<Format, ChartCase>> {};

TEST_P(TwoColourChart, DecodesToThePixelsDrawn) {
  const auto& [format, chartCase] = GetParam();
  ChartState state;
  ASSERT_TRUE(LoadChartFile(
      TestDataPath(QStringLiteral("golden/%1.tvr").arg(QLatin1StringView(chartCase.chart))), state));
  QImage picture;
  DrawChart(state, QSize(ChartImageWidth, chartCase.height), picture, chartCase.scale);
  // A resolution of its own, so that a writer that ignores it shows.
  picture.setDotsPerMeterX(3780 * chartCase.scale);
  // Y differs from X by one, so a writer that swaps the two axes, or writes one value for both,
  // fails.
  picture.setDotsPerMeterY(3780 * chartCase.scale + 1);
  ExpectRoundTrip(format, picture);
}

// Widths 244 K: rows end inside a byte at odd K; 1 and 7 pixels high picture edges.
INSTANTIATE_TEST_SUITE_P(
    Charts, TwoColourChart,
    ::testing::Combine(::testing::ValuesIn(kFormats),
                       ::testing::Values(ChartCase{"ljubljana", 1, DefaultChartImageHeight},
                                         ChartCase{"ljubljana", 3, DefaultChartImageHeight},
                                         ChartCase{"preset3_mixed", 4, DefaultChartImageHeight},
                                         ChartCase{"negative_and_tall", 2, 400},
                                         ChartCase{"empty_preset2", 1, 1}, ChartCase{"tall_image", 5, 7},
                                         ChartCase{"short_image", 8, 100})),
    [](const auto& info) {
      // Builds names such as Png_ljubljana_x3_h plus the height; the chart names keep to letters
      // and underscores, as gtest names require.
      const ChartCase& chartCase = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + "_" + chartCase.chart + "_x" +
             std::to_string(chartCase.scale) + "_h" + std::to_string(chartCase.height);
    });

class TwoColourImage : public ::testing::TestWithParam<Format> {};

TEST_P(TwoColourImage, AnyTwoOpaqueColoursAndOneColourAlone) {
  // Thirteen pixels wide, so each row ends five bits into a byte at one bit per pixel.
  QImage picture(13, 5, QImage::Format_RGB32);
  // A single colour alone is encoded first, then the same picture with a second colour.
  picture.fill(qRgb(10, 200, 30));
  ExpectRoundTrip(GetParam(), picture);
  picture.setPixel(12, 4, qRgb(250, 0, 7));
  picture.setPixel(0, 1, qRgb(250, 0, 7));
  ExpectRoundTrip(GetParam(), picture);
  // With every pixel opaque, premultiplied values equal the plain ones, so this format must encode
  // exactly too.
  QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ExpectRoundTrip(GetParam(), premultiplied);
}

TEST_P(TwoColourImage, RefusesWhatItCannotHoldExactly) {
  QImage picture(20, 3, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(1, 1, qRgb(0, 0, 0));
  picture.setPixel(19, 2, qRgb(0, 0, 1));  // a third colour, in the last byte of the last row
  EXPECT_FALSE(GetParam().encode(picture));

  QImage translucent(4, 4, QImage::Format_ARGB32);
  // Alpha 128 is refused even though the whole picture holds one colour.
  translucent.fill(qRgba(0, 0, 0, 128));
  EXPECT_FALSE(GetParam().encode(translucent));

  // The grayscale image is never filled, so its refusal cannot depend on its pixels; the null
  // image must be refused as well.
  EXPECT_FALSE(GetParam().encode(QImage(4, 4, QImage::Format_Grayscale8)));
  EXPECT_FALSE(GetParam().encode(QImage()));
}

// Each format runs under its own name, e.g.
// Formats/TwoColourImage.AnyTwoOpaqueColoursAndOneColourAlone/Bmp.
INSTANTIATE_TEST_SUITE_P(Formats, TwoColourImage, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorin
