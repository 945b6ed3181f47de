// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/storable_text.h"

#include "base/cp1250_letters.h"
#include "chart_file/chart_file.h"
#include "window/grid/long_text.h"

#include <algorithm>

namespace tavorin {

namespace {

// Takes out what no key types but a drop, a paste of the selection or a file may bring: a
// tab becomes the blank the chart draws for it, other control characters go. Line breaks
// are refused before, with their own reason.
QString WithoutControls(QString& text, int& position) {
  QStringList refused;
  bool tabs = false;
  QString kept;
  int before = 0;  // of the characters before the caret, those kept
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\t') tabs = true;
    if (c != u'\t' && c.category() == QChar::Other_Control) {
      const QString name = QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
      if (!refused.contains(name)) refused << name;
      continue;
    }
    kept += c == u'\t' ? QChar(u' ') : c;
    if (i < position) ++before;
  }
  if (!tabs && refused.isEmpty()) return {};
  text = kept;
  position = before;
  QStringList parts;
  if (tabs) parts << QStringLiteral("tabulator je zamenjan s presledkom");
  if (!refused.isEmpty()) parts << QStringLiteral("izpuščeno %1").arg(refused.join(u' '));
  return QStringLiteral("Besedilo ne hrani krmilnih znakov: %1.").arg(parts.join(u"; "));
}

}  // namespace

QValidator::State StorableTextValidator::validate(QString& text, int& position) const {
  if (!EditableText(text)) {
    emit noted(EditTooLongNote(text.size()));
    return Invalid;
  }
  if (text.contains(u'\r') || text.contains(u'\n')) return Invalid;
  QStringList notes{WithoutControls(text, position)};
  if (!CheckStorable(text)) {
    const FoldedText storable = FoldToCp1250(text);
    // What was left out or composed stood before the caret: the text was just typed there.
    position = static_cast<int>(
        std::clamp<qsizetype>(position - (text.size() - storable.text.size()), 0, storable.text.size()));
    text = storable.text;
    notes << storable.note;
  }
  notes.removeAll(QString());
  if (!notes.isEmpty()) emit noted(notes.join(u' '));
  return Acceptable;
}

}  // namespace tavorin
