// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/cell_text.h"

#include "base/quoted.h"
#include "chart/chart_state.h"
#include "chart/mapping.h"
#include "lesson/figures.h"

#include <QRegularExpression>

namespace tavorin {

namespace {

struct Cause {
  // A test on the cell's text and the cause it names, in UTF-16.
  bool (*seen)(QStringView text);
  const char16_t* text;
};

// What the reader of a cell rejects most often, the first that is seen wins: the text is
// no number already, so each only names what stands out.
constexpr Cause kCauses[] = {
    {[](QStringView t) { return !t.isEmpty() && t.back().isSpace(); }, u"presledek na koncu"},
    {[](QStringView t) { return StartsWithDashForMinus(t); }, u"pomišljaj namesto minusa"},
    {[](QStringView t) {
       // An exponent's e after a digit is part of a number.
       static const QRegularExpression letter(QStringLiteral("(?<!\\d)[eE]|[^\\W\\deE_]|°"),
                                              QRegularExpression::UseUnicodePropertiesOption);
       // Matches an e or E not after a digit, any letter other than e or E, or a degree sign.
       // "12e3" passes; "12 mm" does not.
       return letter.match(t).hasMatch();
     },
     u"črke ali enota v celici"},
    {[](QStringView t) {
       static const QRegularExpression point(QStringLiteral("\\d\\.\\d{3}(?:[.,]|$)"));
       // A point followed by exactly three digits, then a point, comma or the end. "1.500" and
       // "1.500,5" match; "1.50" does not.
       return point.match(t).hasMatch();
     },
     u"pika kot ločilo tisočic"},
    {[](QStringView t) {
       static const QRegularExpression inner(QStringLiteral("\\d\\s+\\d"));
       // Digits split by whitespace, as in "1 500".
       return inner.match(t).hasMatch();
     },
     u"presledek v številu"},
    {[](QStringView t) { return t.count(u',') > 1; }, u"več kot ena vejica"},
};

}  // namespace

QString CellPlaceName(int month, int row) {
  return MonthName(month) +
         (row == TemperatureRow ? QStringLiteral(", temperatura v °C") : QStringLiteral(", padavine v mm"));
}

QString CellProblem(QStringView text) {
  const CellValue cell = ConvertCellText(text);
  // Out of range is checked first, since it gets its own message rather than "drawn as 0".
  if (cell.kind == CellTextKind::OutOfRange) return OutOfRangeMessage(text);
  if (cell.isValid()) return {};
  QString problem = Quoted(text) + QStringLiteral(" ni število, narisano kot 0");
  // Only text that is no number gets here; the order of kCauses decides which one cause is named.
  for (const Cause& cause : kCauses) {
    if (cause.seen(text)) return problem + QStringLiteral(": ") + QString::fromUtf16(cause.text);
  }
  return problem;
}

QString CellAccessibleText(int month, int row, QStringView text) {
  const QString problem = CellProblem(text);
  // The problem wins over the text, and an empty cell is said as "prazno".
  const QString value = !problem.isEmpty() ? problem
                        : text.isEmpty()   ? QStringLiteral("prazno")
                                           : text.toString();
  return CellPlaceName(month, row) + QStringLiteral(": ") + value;
}

}  // namespace tavorin
