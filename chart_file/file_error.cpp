/*
 * Turns a file error, given either as the message Qt produced or as an errno value, into a short
 * reason for the user. A message is tried in order: a reason already made here comes back
 * unchanged; then Qt's own texts, in English or translated; then the system text of each errno in
 * the table; then Qt's or the system's wording for no reason. Anything else is passed on behind a
 * "sistem pravi:" prefix.
 */
#include "chart_file/file_error.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>
#include <cerrno>
#include <cstring>

namespace tavorin {

namespace {

// These reasons are shared by several errno values, and IsOwnReason compares against them, so a
// reason fed back in is recognised.
constexpr char16_t kMissing[] = u"datoteke ali mape na tej poti ni";
constexpr char16_t kNotAllowed[] = u"za to ni dovoljenja";
constexpr char16_t kFolder[] = u"to je mapa, ne datoteka";
constexpr char16_t kUnknown[] = u"sistem ni povedal, zakaj";

struct SystemReason {
  int code;
  const char16_t* reason;
};

// Qt reports a file error only as text: the error's number is found again by the text Qt
// makes for each.
constexpr std::array<SystemReason, 13> kSystemReasons{{
    {ENOENT, kMissing},
    {ENOTDIR, kMissing},
    {EACCES, kNotAllowed},
    {EPERM, kNotAllowed},
    {ENOSPC, u"disk je poln"},
    {EDQUOT, u"prostor, ki ti je dodeljen na disku, je porabljen"},
    {EROFS, u"disk je samo za branje"},
    {EISDIR, kFolder},
    {ENAMETOOLONG, u"ime je predolgo"},
    {EFBIG, u"datoteka je prevelika"},
    {EMFILE, u"odprtih je preveč datotek"},
    {ENFILE, u"odprtih je preveč datotek"},
    {EIO, u"disk se ne odziva (napaka pri branju ali pisanju)"},
}};

// Qt's own texts for a file error, by translation context.
struct QtReason {
  const char* context;
  const char* text;  // %1 stands for a path
  const char16_t* reason;
};

constexpr std::array<QtReason, 3> kQtReasons{{
    {"QSaveFile", "Existing file %1 is not writable", kNotAllowed},
    {"QSaveFile", "Filename refers to a directory", kFolder},
    {"QIODevice", "file to open is a directory", kFolder},
}};

// A text with %1 becomes a pattern: "Existing file %1 is not writable" splits into two escaped
// parts joined by ".*". That pattern matches "Existing file /a/b is not writable" anywhere in the
// message.
bool Matches(const QString& message, const QString& text) {
  if (!text.contains(u"%1")) return message.contains(text);
  const QStringList parts = text.split(QStringLiteral("%1"));
  QStringList escaped;
  for (const QString& part : parts) escaped << QRegularExpression::escape(part);
  return QRegularExpression(escaped.join(QStringLiteral(".*"))).match(message).hasMatch();
}

bool IsOwnReason(const QString& message) {
  if (message == kUnknown) return true;
  for (const SystemReason& entry : kSystemReasons) {
    if (message == entry.reason) return true;
  }
  return false;
}

}  // namespace

QString FileErrorReason(const QString& systemMessage) {
  // The message is trimmed first, so surrounding blanks do not defeat the exact comparisons below.
  const QString message = systemMessage.trimmed();
  if (IsOwnReason(message)) return message;
  for (const QtReason& entry : kQtReasons) {
    const QString english = QLatin1StringView(entry.text);
    // Both are tried, since Qt gives either the English text or its translation, depending on the
    // translator loaded.
    if (Matches(message, english) || Matches(message, QCoreApplication::translate(entry.context, entry.text)))
      return QString::fromUtf16(entry.reason);
  }
  for (const SystemReason& entry : kSystemReasons) {
    const QString text = qt_error_string(entry.code);
    // An empty text is skipped, because every message contains the empty string.
    if (!text.isEmpty() && message.contains(text)) return QString::fromUtf16(entry.reason);
  }
  // Qt's word for no reason, and the system's for a number it has no text for.
  if (message.isEmpty() || message.startsWith(QLatin1StringView("Unknown error")) ||
      message == QCoreApplication::translate("QIODevice", "Unknown error")) {
    return QString::fromUtf16(kUnknown);
  }
  return QStringLiteral("sistem pravi: %1").arg(message);
}

QString FileErrorReason(int error) {
  for (const SystemReason& entry : kSystemReasons) {
    if (entry.code == error) return QString::fromUtf16(entry.reason);
  }
  // Reached only for an errno missing from the table; the system's text is decoded from the local
  // 8-bit encoding.
  return QStringLiteral("sistem pravi: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace tavorin
