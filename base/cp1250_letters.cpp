// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/cp1250_letters.h"

#include "base/cp1250.h"

namespace tavorin {

namespace {

bool IsCp1250Text(const QString& text) { return text.size() == 1 && IsCp1250(text.front()); }

// The character with as many of its accents as the code page keeps, dropping the last ones
// first; empty when even its base letter is not there.
QString NearestStorable(const QString& character) {
  if (character == QChar(0x2212)) return QStringLiteral("-");  // the minus sign
  const QString decomposed = character.normalized(QString::NormalizationForm_D);
  if (decomposed.size() < 2 || !decomposed.front().isLetter()) return {};
  for (qsizetype kept = decomposed.size() - 1; kept >= 1; --kept) {
    QString candidate = decomposed.left(kept).normalized(QString::NormalizationForm_C);
    if (IsCp1250Text(candidate)) return candidate;
  }
  return {};
}

void AddOnce(QStringList& list, const QString& entry) {
  if (!list.contains(entry)) list << entry;
}

}  // namespace

FoldedText FoldToCp1250(QStringView text) {
  FoldedText folded;
  // Composed first: "c" and a combining caron is the č the page holds.
  const QString composed = text.toString().normalized(QString::NormalizationForm_C);
  folded.text.reserve(composed.size());
  for (qsizetype i = 0; i < composed.size();) {
    const qsizetype length = composed[i].isHighSurrogate() && i + 1 < composed.size() ? 2 : 1;
    const QString character = composed.mid(i, length);
    i += length;
    if (IsCp1250Text(character)) {
      folded.text += character;
      continue;
    }
    const QString nearest = NearestStorable(character);
    if (nearest.isEmpty()) {
      AddOnce(folded.refused, character);
    } else {
      folded.text += nearest;
      AddOnce(folded.replaced, character + QStringLiteral(" → ") + nearest);
    }
  }
  folded.note = FoldingNote(folded.replaced, folded.refused);
  return folded;
}

QString FoldingNote(const QStringList& replaced, const QStringList& refused) {
  QStringList parts;
  if (!replaced.isEmpty()) parts << QStringLiteral("zamenjano %1").arg(replaced.join(u", "));
  if (!refused.isEmpty()) parts << QStringLiteral("izpuščeno %1").arg(refused.join(u' '));
  if (parts.isEmpty()) return {};
  return QStringLiteral("Datoteka tavorina hrani le znake kodne strani 1250: %1.").arg(parts.join(u"; "));
}

}  // namespace tavorin
