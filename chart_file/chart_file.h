// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"
#include "chart/chart_state.h"
#include "chart_file/file_stamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin {

inline constexpr char ChartFileSuffix[] = "tvr";
inline constexpr int ChartFileLines = 26;
// The most the chart's lines may take, on reading and on saving: beyond it a file is
// refused, so a device or a huge file can neither hang the program nor exhaust its memory.
inline constexpr qsizetype MaxChartFileBytes = qsizetype{64} * 1024 * 1024;

// A chart file read: the stamp of the file as it was read (nothing where the system could
// not say), or why the file could not be opened.
using LoadResult = Expected<std::optional<FileStamp>>;

// "Datoteke »PATH« ni mogoče odpreti: WHY"
QString CannotOpenMessage(const QString& path, const QString& why);

// Reads the chart file into `state`. Cells the file has no line for keep their text; a
// line 2 that is no integer keeps the preset, and the cells are read from the lines after
// it. Reports, and changes nothing for, a file that cannot be opened, one that is not a
// regular file and one whose chart lines pass MaxChartFileBytes; reads no further than
// those lines.
LoadResult LoadChartFile(const QString& path, ChartState& state);

// The stamp of the chart file `path` as it is now: its size and time and the hash of the
// chart's lines, those LoadChartFile reads (beyond them any write shows in the size or the
// time). Nothing where LoadChartFile would not read it.
std::optional<FileStamp> TakeChartFileStamp(const QString& path);

// The same on the file's bytes; false, with `state` untouched, beyond MaxChartFileBytes.
bool ReadChartBytes(QByteArrayView bytes, ChartState& state);

// Whether `text` reads back from a chart file as it is, or why not (a character outside
// code page 1250, a line break).
Expected<> CheckStorable(QStringView text);

// The 26 CR LF lines of `state` in code page 1250, or why a text could not be read back as
// it is. A text that starts with Ctrl+Z gets a CR before it, which the reader drops, so that
// it does not end the file.
Expected<QByteArray> ChartFileBytes(const ChartState& state);

// Writes the chart to `path` as WriteFileSafely does: a failed save leaves the old file as
// it was, a saved one keeps its owner, group, mode and links. Gives the stamp of the file
// written (nothing where the system could not say), or why it was not saved.
Expected<std::optional<FileStamp>> SaveChartFile(const QString& path, const ChartState& state);

}  // namespace tavorin
