// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/two_colour_image.h"

#include <QtEndian>

#include <zlib.h>

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavorin {

namespace {

struct Palette {
  QRgb colours[2] = {};
  int count = 0;
};

// The image's two colours, or nothing when it is not a picture of at most two opaque ones.
// Only finds them: whether every pixel is one of them is left to the packing.
std::optional<Palette> FindPalette(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      break;
    default:
      return std::nullopt;
  }
  if (image.isNull()) return std::nullopt;
  Palette palette;
  palette.colours[0] = image.pixel(0, 0);
  palette.count = 1;
  for (int y = 0; y < image.height() && palette.count < 2; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] != palette.colours[0]) {
        palette.colours[1] = row[x];
        palette.count = 2;
        break;
      }
    }
  }
  // RGB32 keeps 0xff in the top byte of every pixel, so the same test covers all three.
  for (int i = 0; i < palette.count; ++i) {
    if (qAlpha(palette.colours[i]) != 255) return std::nullopt;
  }
  return palette;
}

#if defined(__SSE2__)
// A byte's bits in reverse order: compare masks come first pixel lowest, PNG and BMP want
// it highest.
constexpr std::array<uchar, 256> kReversedBits = [] {
  std::array<uchar, 256> table{};
  for (int i = 0; i < 256; ++i) {
    for (int bit = 0; bit < 8; ++bit) table[i] |= uchar(((i >> bit) & 1) << (7 - bit));
  }
  return table;
}();
#endif

// Packs row `y` to one bit a pixel, most significant first, set where the pixel is not
// palette entry 0. False where a pixel is neither entry.
bool PackRow(const QImage& image, int y, const Palette& palette, uchar* out) {
  const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
  const QRgb zero = palette.colours[0];
  const QRgb one = palette.colours[palette.count - 1];
  const int width = image.width();
  bool stray = false;
  int x = 0;
#if defined(__SSE2__)
  // Eight pixels a step in two compares each: a plain loop packs a chart at scale 4
  // several times slower than zlib compresses it.
  const __m128i zeros = _mm_set1_epi32(static_cast<int>(zero));
  const __m128i ones = _mm_set1_epi32(static_cast<int>(one));
  __m128i known = _mm_set1_epi32(-1);
  for (; x + 8 <= width; x += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4));
    const __m128i lowZero = _mm_cmpeq_epi32(low, zeros), highZero = _mm_cmpeq_epi32(high, zeros);
    known = _mm_and_si128(known, _mm_or_si128(lowZero, _mm_cmpeq_epi32(low, ones)));
    known = _mm_and_si128(known, _mm_or_si128(highZero, _mm_cmpeq_epi32(high, ones)));
    const int zeroBits =
        _mm_movemask_ps(_mm_castsi128_ps(lowZero)) | (_mm_movemask_ps(_mm_castsi128_ps(highZero)) << 4);
    *out++ = kReversedBits[~zeroBits & 0xff];
  }
  stray = _mm_movemask_epi8(known) != 0xffff;
#endif
  for (; x < width; x += 8) {
    unsigned byte = 0;
    for (int k = 0; k < 8 && x + k < width; ++k) {
      const QRgb pixel = row[x + k];
      byte |= unsigned(pixel != zero) << (7 - k);
      stray |= pixel != zero && pixel != one;
    }
    *out++ = static_cast<uchar>(byte);
  }
  return !stray;
}

qsizetype PackedRowBytes(int width) { return (qsizetype(width) + 7) / 8; }

void AppendBigEndian32(QByteArray& bytes, quint32 value) {
  const qsizetype at = bytes.size();
  bytes.resize(at + 4);
  qToBigEndian(value, bytes.data() + at);
}

void AppendChunk(QByteArray& png, const char (&type)[5], const uchar* data, qsizetype size) {
  AppendBigEndian32(png, static_cast<quint32>(size));
  const qsizetype start = png.size();
  png.append(type, 4);
  png.append(reinterpret_cast<const char*>(data), size);
  const auto* checked = reinterpret_cast<const Bytef*>(png.constData() + start);
  AppendBigEndian32(png, static_cast<quint32>(crc32(0, checked, static_cast<uInt>(4 + size))));
}

std::optional<QByteArray> Deflate(const QByteArray& raw, const TwoColourPngOptions& options) {
  z_stream stream{};
  if (deflateInit(&stream, options.zlibLevel) != Z_OK) return std::nullopt;
  QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(raw.size()))),
                 Qt::Uninitialized);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(static_cast<qsizetype>(stream.total_out));
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

std::optional<QByteArray> EncodeTwoColourPng(const QImage& image, const TwoColourPngOptions& options) {
  const std::optional<Palette> palette = FindPalette(image);
  if (!palette) return std::nullopt;
  const int width = image.width(), height = image.height();

  // Every row with filter type 0 (none): see TwoColourPngOptions.
  const qsizetype rowBytes = 1 + PackedRowBytes(width);
  QByteArray raw(rowBytes * height, Qt::Uninitialized);
  auto* out = reinterpret_cast<uchar*>(raw.data());
  for (int y = 0; y < height; ++y, out += rowBytes) {
    out[0] = 0;
    if (!PackRow(image, y, *palette, out + 1)) return std::nullopt;
  }
  const std::optional<QByteArray> compressed = Deflate(raw, options);
  if (!compressed) return std::nullopt;

  QByteArray png;
  png.reserve(compressed->size() + 128);
  png.append("\x89PNG\r\n\x1a\n", 8);

  uchar header[13] = {};
  qToBigEndian(static_cast<quint32>(width), header);
  qToBigEndian(static_cast<quint32>(height), header + 4);
  header[8] = 1;  // bits a pixel
  header[9] = 3;  // palette
  AppendChunk(png, "IHDR", header, sizeof header);

  uchar colours[6] = {};
  for (int i = 0; i < palette->count; ++i) {
    colours[3 * std::size_t(i)] = static_cast<uchar>(qRed(palette->colours[i]));
    colours[3 * std::size_t(i) + 1] = static_cast<uchar>(qGreen(palette->colours[i]));
    colours[3 * std::size_t(i) + 2] = static_cast<uchar>(qBlue(palette->colours[i]));
  }
  AppendChunk(png, "PLTE", colours, qsizetype{3} * palette->count);

  if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
    uchar density[9] = {};
    qToBigEndian(static_cast<quint32>(image.dotsPerMeterX()), density);
    qToBigEndian(static_cast<quint32>(image.dotsPerMeterY()), density + 4);
    density[8] = 1;  // the unit is the metre
    AppendChunk(png, "pHYs", density, sizeof density);
  }

  AppendChunk(png, "IDAT", reinterpret_cast<const uchar*>(compressed->constData()), compressed->size());
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

std::optional<QByteArray> EncodeTwoColourBmp(const QImage& image) {
  const std::optional<Palette> palette = FindPalette(image);
  if (!palette) return std::nullopt;
  const int width = image.width(), height = image.height();
  const qsizetype rowBytes = (PackedRowBytes(width) + 3) / 4 * 4;
  constexpr qsizetype kHeaderBytes = 14 + 40 + 2 * 4;
  const qsizetype size = kHeaderBytes + rowBytes * height;

  QByteArray bmp(size, '\0');
  auto* bytes = reinterpret_cast<uchar*>(bmp.data());
  const auto put16 = [&](qsizetype at, quint16 value) { qToLittleEndian(value, bytes + at); };
  const auto put32 = [&](qsizetype at, quint32 value) { qToLittleEndian(value, bytes + at); };
  // The file header, then BITMAPINFOHEADER: what every reader of BMP files knows.
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<quint32>(size));
  put32(10, static_cast<quint32>(kHeaderBytes));
  put32(14, 40);
  put32(18, static_cast<quint32>(width));
  put32(22, static_cast<quint32>(height));  // positive: rows from the bottom up
  put16(26, 1);                             // planes
  put16(28, 1);                             // bits a pixel
  put32(34, static_cast<quint32>(rowBytes * height));
  put32(38, static_cast<quint32>(std::max(image.dotsPerMeterX(), 0)));
  put32(42, static_cast<quint32>(std::max(image.dotsPerMeterY(), 0)));
  put32(46, 2);  // colours in the table
  for (int i = 0; i < 2; ++i) {
    const QRgb colour = palette->colours[std::min(i, palette->count - 1)];
    uchar* entry = bytes + 54 + std::ptrdiff_t{4} * i;  // blue, green, red, reserved
    entry[0] = static_cast<uchar>(qBlue(colour));
    entry[1] = static_cast<uchar>(qGreen(colour));
    entry[2] = static_cast<uchar>(qRed(colour));
  }
  for (int y = 0; y < height; ++y) {
    if (!PackRow(image, y, *palette, bytes + kHeaderBytes + rowBytes * (height - 1 - y))) return std::nullopt;
  }
  return bmp;
}

}  // namespace tavorin
