// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/extended.h"
#include "chart/scale.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tavorin {

enum class CellTextKind {
  Empty,       // value 0
  Number,      // a valid number
  Invalid,     // not a number: drawn as 0
  OutOfRange,  // a number beyond the range of a double: cannot be drawn
};

struct CellValue {
  double value = 0.0;
  CellTextKind kind = CellTextKind::Empty;

  // Whether the text is one the chart understands (the window marks the others).
  bool isValid() const { return kind == CellTextKind::Empty || kind == CellTextKind::Number; }
};

// The cell text as a number: the first comma stands for a decimal point, leading blanks
// are skipped, then [+-] digits [. digits] [(E|e) [+-] digits] to the end of the text.
CellValue ConvertCellText(QStringView text);

// Whether the text starts with a minus sign (−) or an en dash where a number's "-" belongs
// ("–3,5"): the reader takes only "-", so a paste puts it in and a red cell names it.
bool StartsWithDashForMinus(QStringView text);

// Why a number beyond the range of a double is not drawn.
QString OutOfRangeMessage(QStringView text);

// Nearest integer, an exact half going to the even neighbour.
Extended RoundHalfEven(Extended x);

// round(zeroY - value * scale), product and difference in Extended (preset 3 maps "12,5"
// to 217 only at that precision); nothing when the result does not fit a 64-bit integer.
std::optional<std::int64_t> MapToY(int zeroY, double value, double scale);

// Row of a cell text on the degree and millimetre scales. Throw ChartFloatError
// for a value or position beyond range.
std::int64_t TemperatureToY(QStringView text, const ScaleParams& params);
std::int64_t PrecipitationToY(QStringView text, const ScaleParams& params);

}  // namespace tavorin
