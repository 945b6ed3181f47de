#pragma once

#include "chart/scale.h"

#include <QStringView>

#include <cstdint>
#include <limits>
#include <optional>

namespace tavorin {

// The target's long double must carry a 64-bit significand: positions are rounded from
// products formed at that precision, and preset 3 maps "12,5" to 217 only then.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Tavorin needs an 80-bit extended long double (x86 with GCC or Clang); "
              "this compiler's long double would round chart positions differently.");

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

// Nearest integer, an exact half going to the even neighbour.
long double RoundHalfEven(long double x);

// round(zeroY - value * scale), product and difference in extended precision;
// nothing when the result does not fit a 64-bit integer.
std::optional<std::int64_t> MapToY(int zeroY, double value, double scale);

// Row of a cell text on the degree and millimetre scales. Throw ChartFloatError
// for a value or position beyond range.
std::int64_t TemperatureToY(QStringView text, const ScaleParams& params);
std::int64_t PrecipitationToY(QStringView text, const ScaleParams& params);

}  // namespace tavorin
