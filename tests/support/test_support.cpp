// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavorin {

// TAVORIN_TEST_DATA is a string literal that is joined to "/" at compile time, so
// "golden/ljubljana.tvr" becomes the data folder plus that relative path. Nothing checks that the
// file exists.
QString TestDataPath(const QString& relative) { return QStringLiteral(TAVORIN_TEST_DATA "/") + relative; }

QByteArray ReadTestFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives an empty array, so a missing file reads the same as an
  // empty one.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteTestFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // An ASSERT in a void helper returns only from this helper. The failure is still recorded, but
  // the calling test goes on running.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QStringList FolderEntries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// qGray weighs red, green and blue and ignores alpha. A grey level of exactly 128 therefore counts
// as light.
bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

QRect DarkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Uniting with a null QRect yields the other rectangle. An image with no dark pixel
      // therefore returns a null rectangle.
      if (IsDark(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

bool InTextZone(int x, int y) {
  // All bounds are inclusive. For example, (100, 240) lies in the zone through the first band,
  // (10, 100) through x <= 21, and (100, 100) in none.
  return (y >= 236 && y <= 261) || (x >= 28 && x <= 217 && y >= 221 && y <= 235) || x <= 21 || x >= 223;
}

std::string DarkMap(const QImage& image, const QRect& area) {
  std::string map;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // Each row of the area, top to bottom and both ends inclusive, becomes one text line ended by
    // '\n'. A 3 by 2 area gives 8 characters.
    for (int x = area.left(); x <= area.right(); ++x) map += IsDark(image.pixel(x, y)) ? '#' : '.';
    map += '\n';
  }
  return map;
}

ChartState ChartWith(std::initializer_list<const char16_t*> temperatures,
                     std::initializer_list<const char16_t*> precipitation, int scaleMode) {
  ChartState state;
  state.ScaleMode = scaleMode;
  // The scale mode's parameters are set before any cell is filled.
  ApplyScaleMode(scaleMode, state.params);
  int month = 1;
  // The texts fill months from 1 in the order given. Months with no text keep the default state's
  // cells.
  for (const char16_t* text : temperatures) Cell(state, month++, TemperatureRow) = QString::fromUtf16(text);
  month = 1;
  for (const char16_t* text : precipitation)
    Cell(state, month++, PrecipitationRow) = QString::fromUtf16(text);
  return state;
}

}  // namespace tavorin
