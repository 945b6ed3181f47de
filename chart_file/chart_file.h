#pragma once

#include "chart/chart_state.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin {

inline constexpr char ChartFileSuffix[] = "tvr";

struct LoadResult {
  bool opened = false;
  QString error;  // why the file could not be opened
};

// Reads the chart file into `state`. Cells the file has no line for keep their text; a
// line 2 that is no integer ends the reading with the preset unchanged. Only a file that
// cannot be opened at all is reported.
LoadResult LoadChartFile(const QString& path, ChartState& state);

// The same on the file's bytes.
void ReadChartBytes(QByteArrayView bytes, ChartState& state);

// Why `text` would not read back from a chart file as it is (a character outside code
// page 1250, a line break), or an empty string.
QString UnstorableReason(QStringView text);

// The 26 CR LF lines of `state` in code page 1250, or nothing, with `error` set, when a
// text could not be read back as it is. A text that starts with Ctrl+Z gets a CR before it,
// which the reader drops, so that it does not end the file.
std::optional<QByteArray> ChartFileBytes(const ChartState& state, QString* error);

// Writes a temporary file beside `path` and puts it in place only once it is whole, so a
// failed save leaves the old file as it was. On failure `error` says why.
bool SaveChartFile(const QString& path, const ChartState& state, QString* error);

}  // namespace tavorin
