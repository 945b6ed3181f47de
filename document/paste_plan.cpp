// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/paste_plan.h"

#include "base/cp1250_letters.h"
#include "base/quoted.h"
#include "chart/chart_state.h"
#include "chart/mapping.h"

namespace tavorin {

namespace {

// With 7 dropped values, the note quotes the first 5 and then "…".
constexpr qsizetype kNotedValues = 5;  // a note names no more of the dropped values

// Space, tab, no-break space and narrow no-break space; line breaks are not blanks here.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F); }

QStringView Trimmed(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

QString WithPlainMinus(QStringView value) {
  QString text = value.toString();
  // Only the first character is replaced, and only when StartsWithDashForMinus holds.
  if (StartsWithDashForMinus(text)) text[0] = u'-';
  return text;
}

// Lines without their ends; line breaks at the end of the text make no lines of their own.
QList<QStringView> Lines(QStringView text) {
  while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r')) text.chop(1);
  QList<QStringView> lines;
  qsizetype start = 0;
  // The loop runs to size inclusive so the last line is emitted. "1\r\n\r\n2" gives "1", "" and
  // "2"; a \r\n pair is one break.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\n' && text[i] != u'\r') continue;
    lines << text.sliced(start, i - start);
    if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  return lines;
}

// The values of a line; blanks and tabs at its end make no values.
QList<QStringView> Values(QStringView line) {
  while (!line.isEmpty() && IsBlank(line.back())) line.chop(1);
  // Empty values between tabs are kept: "1\t\t3" gives three values, the middle one empty.
  return line.split(u'\t');
}

}  // namespace

PastePlan PlanPaste(QStringView text, int month, int row) {
  PastePlan plan;
  QStringList replaced, refused;
  // Trims, fixes the minus and folds one value. Each replacement or refused character is collected
  // once for the whole paste.
  const auto clean = [&](QStringView value) {
    FoldedText folded = FoldToCp1250(WithPlainMinus(Trimmed(value)));
    for (const QString& change : folded.replaced) {
      if (!replaced.contains(change)) replaced << change;
    }
    for (const QString& character : folded.refused) {
      if (!refused.contains(character)) refused << character;
    }
    return folded;
  };
  const auto place = [&](int m, int r, QStringView value) {
    const QString cell = clean(value).text;
    // Only months past the end are checked; a value there is dropped after cleaning.
    if (m > MonthCount) {
      plan.dropped << cell;
    } else {
      plan.cells.push_back({m, r, cell});
    }
  };

  // A plain value fills nothing but `value` and gets only the folding note, never a dropped list.
  plan.spread = text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
  if (!plan.spread) {
    const FoldedText folded = clean(text);
    plan.value = folded.text;
    plan.note = folded.note;
    return plan;
  }

  const QList<QStringView> lines = Lines(text);
  const int otherRow = row == TemperatureRow ? PrecipitationRow : TemperatureRow;
  // Two lines "5\t60" and "7\t70" are not rows. They fill two months, each a temperature and, from
  // the temperature row, its precipitation.
  bool rows = lines.size() == 1;
  for (const QStringView line : lines) rows = rows || Values(line).size() > 2;
  if (rows) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QList<QStringView> values = Values(lines[i]);
      for (qsizetype j = 0; j < values.size(); ++j) {
        // Lines past the second have no row and are dropped whole.
        if (i < 2) {
          place(month + int(j), i == 0 ? row : otherRow, values[j]);
        } else {
          plan.dropped << clean(values[j]).text;
        }
      }
    }
  } else {
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QList<QStringView> values = Values(lines[i]);
      // split always yields at least one value, so an empty line still places an empty text and
      // clears that cell.
      place(month + int(i), row, values[0]);
      if (values.size() < 2) continue;
      // From the precipitation row a month's second value has no row to go to.
      if (row == TemperatureRow) {
        place(month + int(i), PrecipitationRow, values[1]);
      } else {
        plan.dropped << clean(values[1]).text;
      }
    }
  }

  QStringList notes;
  if (!plan.dropped.isEmpty()) {
    QStringList shown;
    for (const QString& value : plan.dropped.mid(0, kNotedValues)) shown << Quoted(value);
    if (plan.dropped.size() > kNotedValues) shown << QStringLiteral("…");
    notes << QStringLiteral("Izpuščeno, ker v tabeli ni prostora: %1.").arg(shown.join(u' '));
  }
  if (const QString folding = FoldingNote(replaced, refused); !folding.isEmpty()) notes << folding;
  // Empty when nothing was dropped and nothing folded.
  plan.note = notes.join(u' ');
  return plan;
}

bool HoldsSeveralValues(QStringView text) {
  qsizetype filled = 0;
  bool numbers = true;
  for (const QStringView line : Lines(text)) {
    // A tab between values decides at once, whatever the other lines hold.
    if (Values(line).size() > 1) return true;
    if (Trimmed(line).isEmpty()) continue;
    ++filled;
    numbers = numbers && ConvertCellText(WithPlainMinus(Trimmed(line))).kind == CellTextKind::Number;
  }
  // A single number line is not several values. "12\n\n15" is, but "Ljubljana\n12" is not.
  return filled > 1 && numbers;
}

QString CaptionFromPaste(QStringView text) {
  for (const QStringView line : Lines(text)) {
    QStringView kept = line;
    while (!kept.isEmpty() && kept.front() == u'\t') kept = kept.sliced(1);
    while (!kept.isEmpty() && kept.back() == u'\t') kept.chop(1);
    QString caption;
    for (const QChar c : kept) {
      if (c == u'\t') {
        caption += u' ';
      } else if (c.category() != QChar::Other_Control) {
        caption += c;
      }
    }
    // The returned caption keeps its inner and outer spaces. A line of only blanks, including
    // no-break spaces, is passed over.
    if (!Trimmed(caption).isEmpty()) return caption;
  }
  return {};
}

}  // namespace tavorin
