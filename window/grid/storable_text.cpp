// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/grid/storable_text.h"

#include "window/grid/long_text.h"
#include "base/cp1250_letters.h"
#include "chart_file/chart_file.h"

#include <algorithm>

namespace tavorin {

QValidator::State StorableTextValidator::validate(QString& text, int& position) const {
  if (!EditableText(text)) {
    emit noted(EditTooLongNote(text.size()));
    return Invalid;
  }
  if (CheckStorable(text)) return Acceptable;
  if (text.contains(u'\r') || text.contains(u'\n')) return Invalid;
  const FoldedText storable = FoldToCp1250(text);
  // What was left out or composed stood before the caret: the text was just typed there.
  position = static_cast<int>(
      std::clamp<qsizetype>(position - (text.size() - storable.text.size()), 0, storable.text.size()));
  text = storable.text;
  if (!storable.note.isEmpty()) emit noted(storable.note);
  return Acceptable;
}

}  // namespace tavorin
