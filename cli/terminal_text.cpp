// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_text.h"

#include "platform/terminal.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace tavorin {
namespace {

// Punctuation that a narrow character set often lacks, and what a reader takes for it.
QString StandIn(char32_t character) {
  switch (character) {
    case U'»':
    case U'«':
    case U'„':
    case U'“':
    case U'”':
      return QStringLiteral("\"");
    case U'‚':
    case U'‘':
    case U'’':
      return QStringLiteral("'");
    case U'–':
    case U'—':
    case U'−':
      return QStringLiteral("-");
    case U'…':
      return QStringLiteral("...");
    case U'\u00A0':
      return QStringLiteral(" ");
    default:
      break;
  }
  // A letter with marks: its base letter.
  const QString decomposed = QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_D);
  return decomposed.size() > 1 && decomposed.front().unicode() < 0x80 ? decomposed.left(1) : QString();
}

// The line of an end by an exception that escaped: what() where it is a std::exception.
QString UnexpectedEndLine() {
  QString why;
  if (const std::exception_ptr escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& exception) {
      why = QString::fromUtf8(exception.what()).trimmed();
      while (why.endsWith(u'.')) why.chop(1);
    } catch (...) {
    }
  }
  return why.isEmpty() ? QStringLiteral("program se je nepričakovano ustavil.")
                       : QStringLiteral("program se je nepričakovano ustavil: %1.").arg(why);
}

}  // namespace

QByteArray TerminalBytes(const QString& text, const char* charset) {
  QStringEncoder encoder(charset);
  QStringDecoder decoder(charset);
  if (!encoder.isValid() || !decoder.isValid()) return text.toUtf8();
  QByteArray whole = encoder.encode(text);
  if (QString(decoder.decode(whole)) == text) return whole;
  // Some character is not in the set: each one on its own, those that are not by a stand-in.
  QByteArray bytes;
  for (const char32_t character : text.toUcs4()) {
    const QString one = QString::fromUcs4(&character, 1);
    QByteArray encoded = encoder.encode(one);
    if (QString(decoder.decode(encoded)) != one) {
      const QString standIn = StandIn(character);
      if (!standIn.isEmpty()) encoded = encoder.encode(standIn);
    }
    bytes += encoded;
  }
  return bytes;
}

void PrintText(std::FILE* stream, const QString& text) {
  if (platform::WriteToConsole(stream, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                           std::size_t(text.size()))))
    return;
  const QByteArray bytes = TerminalBytes(text, platform::TerminalCharset(stream).c_str());
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
  std::fflush(stream);
}

void PrintMessage(const QString& message) {
  PrintText(stderr, QStringLiteral("tavorin: ") + message + u'\n');
}

void EndUnexpectedly() {
  // Out of memory, the line itself may fail: the crash goes on without it, and only once.
  static bool ending = false;
  if (!std::exchange(ending, true)) {
    try {
      PrintMessage(UnexpectedEndLine());
    } catch (...) {
    }
  }
  std::abort();
}

}  // namespace tavorin
