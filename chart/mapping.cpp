// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/mapping.h"

#include "base/quoted.h"
#include "chart/chart_error.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace tavorin {

namespace {

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Decimal exponent of the leading digit, enough to tell overflow from underflow.
long long DecimalMagnitude(std::string_view intDigits, std::string_view fracDigits,
                           std::string_view expDigits, bool expNegative) {
  constexpr long long kSaturated = 1'000'000'000;
  long long exponent = 0;
  for (const char c : expDigits) {
    exponent = std::min(kSaturated, exponent * 10 + (c - '0'));
  }
  if (expNegative) exponent = -exponent;
  const auto firstNonZero = intDigits.find_first_not_of('0');
  if (firstNonZero != std::string_view::npos) {
    return exponent + static_cast<long long>(intDigits.size() - firstNonZero);
  }
  const auto fracNonZero = fracDigits.find_first_not_of('0');
  return exponent - static_cast<long long>(fracNonZero == std::string_view::npos ? 0 : fracNonZero);
}

std::int64_t CellToY(QStringView text, int zeroY, double scale) {
  const CellValue cell = ConvertCellText(text);
  if (cell.kind == CellTextKind::OutOfRange) {
    throw ChartFloatError(OutOfRangeMessage(text));
  }
  const auto y = MapToY(zeroY, cell.value, scale);
  if (!y) {
    throw ChartFloatError(
        QStringLiteral("Števila %1 ni mogoče narisati: njegov položaj na sliki je zunaj obsega.")
            .arg(Quoted(text)));
  }
  return *y;
}

}  // namespace

CellValue ConvertCellText(QStringView text) {
  if (text.isEmpty()) return {0.0, CellTextKind::Empty};

  const qsizetype n = text.size();
  const qsizetype comma = text.indexOf(u',');
  const auto at = [&](qsizetype i) -> char16_t { return i == comma ? u'.' : text[i].unicode(); };
  const CellValue invalid{0.0, CellTextKind::Invalid};

  qsizetype i = 0;
  while (i < n && at(i) == u' ') ++i;

  // The number as from_chars reads it, written while the text is checked; the digit runs
  // are kept as [begin, end) positions in it.
  std::string number;
  number.reserve(static_cast<std::size_t>(n - i));
  struct Run {
    std::size_t begin = 0, end = 0;
  };
  const auto digits = [&] {
    Run run{number.size(), number.size()};
    while (i < n && IsDigit(at(i))) number += static_cast<char>(at(i++));
    run.end = number.size();
    return run;
  };

  bool negative = false;
  if (i < n && (at(i) == u'+' || at(i) == u'-')) negative = at(i++) == u'-';
  if (negative) number += '-';
  const Run intDigits = digits();
  Run fracDigits;
  if (i < n && at(i) == u'.') {
    ++i;
    number += '.';
    fracDigits = digits();
  }
  if (intDigits.begin == intDigits.end && fracDigits.begin == fracDigits.end) return invalid;

  Run expDigits;
  bool expNegative = false;
  if (i < n && (at(i) == u'e' || at(i) == u'E')) {
    ++i;
    number += 'e';
    if (i < n && (at(i) == u'+' || at(i) == u'-')) expNegative = at(i++) == u'-';
    if (expNegative) number += '-';
    expDigits = digits();
    if (expDigits.begin == expDigits.end) return invalid;
  }
  if (i != n) return invalid;

  double value = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const std::string_view all(number);
    const auto view = [&](Run run) { return all.substr(run.begin, run.end - run.begin); };
    if (DecimalMagnitude(view(intDigits), view(fracDigits), view(expDigits), expNegative) > 0) {
      return {0.0, CellTextKind::OutOfRange};
    }
    return {negative ? -0.0 : 0.0, CellTextKind::Number};  // below the smallest double
  }
  if (ec != std::errc{} || end != number.data() + number.size()) return invalid;
  return {value, CellTextKind::Number};
}

QString OutOfRangeMessage(QStringView text) {
  return QStringLiteral("Števila %1 ni mogoče narisati: je zunaj obsega števil s plavajočo vejico.")
      .arg(Quoted(text));
}

// The default rounding mode rounds ties to even; nothing in the program changes it.
Extended RoundHalfEven(Extended x) { return Rint(x); }

std::optional<std::int64_t> MapToY(int zeroY, double value, double scale) {
  const Extended product = Extended(value) * Extended(scale);
  const Extended y = RoundHalfEven(Extended(zeroY) - product);
  constexpr Extended kLimit = 0x1p63;
  if (!(y >= -kLimit && y < kLimit)) return std::nullopt;
  return LlRint(y);  // exact, y is whole
}

std::int64_t TemperatureToY(QStringView text, const ScaleParams& params) {
  return CellToY(text, params.TempZeroY, params.TempScale);
}

std::int64_t PrecipitationToY(QStringView text, const ScaleParams& params) {
  return CellToY(text, params.PrecZeroY, params.PrecScale);
}

bool StartsWithDashForMinus(QStringView text) {
  return text.size() > 1 && (text[0] == QChar(0x2212) || text[0] == QChar(0x2013)) &&
         (text[1].isDigit() || text[1] == u',' || text[1] == u'.');
}

}  // namespace tavorin
