// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <ostream>

#include <sys/wait.h>
#include <unistd.h>

namespace tavorin {

// Files under tests/data.
QString TestDataPath(const QString& relative);
QByteArray ReadTestFile(const QString& path);
// Fails the test where the file cannot be written whole.
void WriteTestFile(const QString& path, const QByteArray& bytes);
// Every name in the folder, hidden ones too.
QStringList FolderEntries(const QString& dir);

// True for a pixel whose grey level is below 128.
bool IsDark(QRgb pixel);
// Ink of the image: the smallest rectangle holding every dark pixel.
QRect DarkBounds(const QImage& image);

// Where the chart's texts can reach, in chart pixels: caption, initials, tick numbers, units.
bool InTextZone(int x, int y);

// Pixels as '#' (dark) and '.' rows, for readable failure messages.
std::string DarkMap(const QImage& image, const QRect& area);

// A chart with the given temperature and precipitation texts, January first.
ChartState ChartWith(std::initializer_list<const char16_t*> temperatures,
                     std::initializer_list<const char16_t*> precipitation = {}, int scaleMode = 1);

// Runs `body` in a child process and returns its wait status; 100 if `body` returns.
template <typename Body>
int InChild(Body&& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(100);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace tavorin

QT_BEGIN_NAMESPACE
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
