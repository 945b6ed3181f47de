// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/settings_file.h"

#include "base/system_path.h"
#include "chart_file/file_names.h"
#include "platform/regular_file.h"
#include "platform/safe_save.h"
#include "platform/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <span>

namespace tavorin {

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kEndOfLine = platform::kWindows ? "\r\n" : "\n";

// QSettings' IniFormat tells keys apart by case on these systems only.
constexpr Qt::CaseSensitivity kKeyCase = platform::kWindows || platform::kSystem == platform::System::MacOs
                                             ? Qt::CaseInsensitive
                                             : Qt::CaseSensitive;

// The blanks that QSettings skips before a line; not \v nor \f.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One line of INI text: where it starts in the text, how long it is, where its first '='
// outside quotes stands (-1 for none).
struct IniLine {
  qsizetype start = 0;
  qsizetype length = 0;
  qsizetype equals = -1;
  bool openQuote = false;  // it runs to the end of the text inside quotes
};

// The next line from `pos`, cut as QSettings cuts them: a quoted part goes on over line ends,
// a backslash takes the character after it along, a line that begins with ';' is a comment,
// and ';' elsewhere outside quotes ends the line.
bool NextLine(QByteArrayView data, qsizetype& pos, IniLine& line) {
  const qsizetype size = data.size();
  qsizetype start = pos;
  while (start < size && IsSpace(data[start])) ++start;
  line.equals = -1;
  bool inQuotes = false;
  qsizetype i = start;
  while (i < size) {
    const char c = data[i++];
    if (c == '=') {
      if (!inQuotes && line.equals < 0) line.equals = i - 1;
    } else if (c == '\n' || c == '\r') {
      if (!inQuotes) {
        --i;
        break;
      }
    } else if (c == '\\') {
      if (i < size) {
        const char next = data[i++];
        if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n'))) ++i;
      }
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else if (c == ';') {
      if (i == start + 1) {
        while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < size && IsSpace(data[i])) ++i;
        start = i;
      } else if (!inQuotes) {
        --i;
        break;
      }
    }
  }
  pos = i;
  line.openQuote = inQuotes;
  line.start = start;
  line.length = i - start;
  return line.length > 0;
}

// Whether a section's header line names [General], the section of keys without a group.
bool IsGeneralHeader(QByteArrayView header) {
  qsizetype end = header.indexOf(']');
  if (end < 0) end = header.size();
  return header.sliced(1, end - 1).trimmed().compare("general", Qt::CaseInsensitive) == 0;
}

// A key as QSettings reads it: %XX and %UXXXX stand for one character, '\' for '/'.
QString UnescapedKey(QByteArrayView key) {
  const QString text = QString::fromUtf8(key);
  QString result;
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c == u'\\') {
      result += u'/';
      ++i;
      continue;
    }
    if (c != u'%' || i == text.size() - 1) {
      result += c;
      ++i;
      continue;
    }
    qsizetype first = i + 1;
    qsizetype digits = 2;
    if (text[first] == u'U') {
      ++first;
      digits = 4;
    }
    bool ok = false;
    const ushort code =
        first + digits <= text.size() ? QStringView(text).sliced(first, digits).toUShort(&ok, 16) : 0;
    if (!ok) {
      result += u'%';
      ++i;
      continue;
    }
    result += QChar(code);
    i = first + digits;
  }
  return result;
}

bool IsKey(QByteArrayView data, const IniLine& line, QStringView key) {
  return UnescapedKey(data.sliced(line.start, line.equals - line.start).trimmed()).compare(key, kKeyCase) ==
         0;
}

// Trailing blanks typed after a value are no part of it.
void ChopBlanks(QString& text, qsizetype limit) {
  while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t')) text.chop(1);
}

struct IniValue {
  bool isList = false;
  QString text;  // the value, when it is no list
  QStringList list;
};

// The last item taken into a list.
IniValue Ended(IniValue& value) {
  if (value.isList) value.list << value.text;
  return std::move(value);
}

// A value as QSettings unescapes it: a list where an unquoted ',' parts it, quotes keep
// blanks and commas, C escapes (\n, \x41, \101, \\, \") stand for their character, and a
// backslash before a line end joins the lines.
IniValue UnescapedValue(QByteArrayView value) {
  IniValue result;
  QString& text = result.text;
  QStringDecoder fromUtf8(QStringDecoder::Utf8);
  bool inQuotes = false;
  bool quoted = false;  // the current item had quotes
  const qsizetype size = value.size();
  qsizetype i = 0;
  const auto skipBlanks = [&] {
    while (i < size && (value[i] == ' ' || value[i] == '\t')) ++i;
  };
  skipBlanks();
  qsizetype chopLimit = 0;
  while (i < size) {
    const char c = value[i];
    if (c == '\\') {
      ++i;
      if (i >= size) return Ended(result);  // a last backslash keeps the blanks before it
      const char escaped = value[i++];
      static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                             {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                             {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      const auto* plain = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                       [&](const char* entry) { return entry[0] == escaped; });
      if (plain != std::end(kEscapes)) {
        text += QLatin1Char((*plain)[1]);
      } else if (escaped == 'x' || (escaped >= '0' && escaped <= '7')) {
        const bool hex = escaped == 'x';
        const auto digit = [hex](char d) -> int {
          if (d >= '0' && d <= (hex ? '9' : '7')) return d - '0';
          if (hex && d >= 'a' && d <= 'f') return d - 'a' + 10;
          if (hex && d >= 'A' && d <= 'F') return d - 'A' + 10;
          return -1;
        };
        if (hex && (i >= size || digit(value[i]) < 0)) {
          // "\x" without a digit stands for nothing.
        } else {
          char16_t code = hex ? 0 : char16_t(escaped - '0');
          for (; i < size && digit(value[i]) >= 0; ++i)
            code = char16_t(code * (hex ? 16 : 8) + digit(value[i]));
          text += QChar(code);
        }
      } else if (escaped == '\n' || escaped == '\r') {
        if (i < size && (value[i] == '\n' || value[i] == '\r') && value[i] != escaped) ++i;
      }
      chopLimit = text.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipBlanks();
        chopLimit = text.size();
      }
    } else if (c == ',' && !inQuotes) {
      if (!quoted) ChopBlanks(text, chopLimit);
      result.isList = true;
      result.list << text;
      text.clear();
      quoted = false;
      ++i;
      skipBlanks();
      chopLimit = 0;
    } else {
      qsizetype end = i + 1;
      while (end < size && value[end] != '\\' && value[end] != '"' && value[end] != ',') ++end;
      text += fromUtf8(value.sliced(i, end - i));
      i = end;
    }
  }
  if (!quoted) ChopBlanks(text, chopLimit);
  return Ended(result);
}

// A stored string as QSettings' value gives it back as text: "@@" stands for "@", "@String()"
// holds a text with a NUL, "@ByteArray()" bytes; nothing for "@Invalid()" and the values of
// other types.
std::optional<QString> StringValue(const QString& text) {
  if (!text.startsWith(u'@')) return text;
  if (text.endsWith(u')')) {
    if (text.startsWith(u"@ByteArray("))
      return QString::fromUtf8(QStringView(text).sliced(11).chopped(1).toLatin1());
    if (text.startsWith(u"@String(")) return QStringView(text).sliced(8).chopped(1).toString();
    for (const char16_t* other : {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point("}) {
      if (text.startsWith(QStringView(other))) return std::nullopt;
    }
    if (text == u"@Invalid()") return std::nullopt;
  }
  if (text.startsWith(u"@@")) return text.mid(1);
  return text;
}

// One string as QSettings writes it: control characters, quotes and backslashes escaped,
// the rest in UTF-8, in quotes when it holds ';', ',' or '=' or begins or ends with a blank.
void AppendEscaped(QString text, QByteArray& out) {
  if (text.contains(QChar::Null)) {
    text = u"@String("_s + text + u')';
  } else if (text.startsWith(u'@')) {
    text.prepend(u'@');
  }
  const qsizetype start = out.size();
  bool needsQuotes = false;
  bool escapeHexDigit = false;  // after \0 or \xNN a hex digit would be read as part of it
  QString run;                  // characters that go as UTF-8
  const auto flush = [&] {
    out += run.toUtf8();
    run.clear();
  };
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
    if (escapeHexDigit && c < 0x80 && std::isxdigit(int(c))) {
      flush();
      out += "\\x" + QByteArray::number(c, 16);
      continue;
    }
    escapeHexDigit = false;
    const char* escape = nullptr;
    switch (c) {
      case u'\0':
        escape = "\\0";
        break;
      case u'\a':
        escape = "\\a";
        break;
      case u'\b':
        escape = "\\b";
        break;
      case u'\f':
        escape = "\\f";
        break;
      case u'\n':
        escape = "\\n";
        break;
      case u'\r':
        escape = "\\r";
        break;
      case u'\t':
        escape = "\\t";
        break;
      case u'\v':
        escape = "\\v";
        break;
      case u'"':
        escape = "\\\"";
        break;
      case u'\\':
        escape = "\\\\";
        break;
      default:
        break;
    }
    if (escape) {
      flush();
      out += escape;
      escapeHexDigit = c == u'\0';
    } else if (c <= 0x1F) {
      flush();
      out += "\\x" + QByteArray::number(c, 16);
      escapeHexDigit = true;
    } else {
      run += qc;
    }
  }
  flush();
  if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
    out.insert(start, '"');
    out += '"';
  }
}

}  // namespace

QString UserSettingsFile() {
  QString folder;
  if constexpr (platform::kWindows) {
    // The roaming application data, which Qt's own folder of the application extends by the
    // organisation's and the application's names.
    folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString& added : {QCoreApplication::organizationName(), QCoreApplication::applicationName()}) {
      if (!added.isEmpty()) folder.truncate(std::max<qsizetype>(0, folder.lastIndexOf(u'/')));
    }
  } else if constexpr (platform::kSystem == platform::System::MacOs) {
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    folder = configHome.isEmpty()          ? QDir::homePath() + u"/.config"_s
             : configHome.startsWith(u'/') ? configHome
                                           : QDir::homePath() + u'/' + configHome;
  } else {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  }
  return folder + u"/tavorin/tavorin.ini"_s;
}

Expected<QByteArray> ReadSettingsFile(const QString& path) {
  if (!QFileInfo::exists(path)) return QByteArray();
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return Error{ReasonText(name.Reason())};
  platform::RegularFile file;
  if (const platform::Result<> opened = file.Open(*name); !opened) return Error{ReasonText(opened.Reason())};
  QByteArray bytes(MaxSettingsFileSize + 1, Qt::Uninitialized);
  qsizetype filled = 0;
  while (filled < bytes.size()) {
    const platform::Result<std::size_t> count = file.Read(
        std::span(reinterpret_cast<std::byte*>(bytes.data()) + filled, std::size_t(bytes.size() - filled)));
    if (!count) return Error{ReasonText(count.Reason())};
    if (*count == 0) break;
    filled += qsizetype(*count);
  }
  bytes.truncate(filled);
  if (filled > MaxSettingsFileSize) {
    bytes.truncate(MaxSettingsFileSize);
    bytes.truncate(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
  }
  return bytes;
}

Expected<> WriteSettingsFile(const QString& path, QByteArrayView bytes) {
  QDir().mkpath(QFileInfo(path).path());  // where it cannot be made, the write says why
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return Error{ReasonText(name.Reason())};
  if (const platform::Result<> written = platform::WriteFileSafely(*name, AsBytes(bytes)); !written)
    return Error{ReasonText(written.Reason())};
  return {};
}

QStringList IniGeneralList(QByteArrayView ini, QStringView key) {
  if (ini.startsWith("\xef\xbb\xbf")) ini = ini.sliced(3);
  std::optional<IniValue> found;  // the last of its lines counts
  bool inGeneral = true;
  IniLine line;
  for (qsizetype pos = 0; NextLine(ini, pos, line);) {
    if (ini[line.start] == '[') {
      inGeneral = IsGeneralHeader(ini.sliced(line.start, line.length));
    } else if (inGeneral && line.equals >= 0 && IsKey(ini, line, key)) {
      found = UnescapedValue(ini.sliced(line.equals + 1, line.start + line.length - line.equals - 1));
    }
  }
  if (!found) return {};
  if (!found->isList) {
    const std::optional<QString> text = StringValue(found->text);
    return text ? QStringList{*text} : QStringList();
  }
  QStringList values;
  for (const QString& item : found->list) values << StringValue(item).value_or(QString());
  return values;
}

QByteArray WithIniGeneralList(QByteArrayView ini, QStringView key, const QStringList& values) {
  if (ini.startsWith("\xef\xbb\xbf")) ini = ini.sliced(3);
  QByteArray general = "[General]" + QByteArray(kEndOfLine) + key.toUtf8() + '=';
  if (values.isEmpty()) general += "@Invalid()";  // as QSettings tells an empty list from [""]
  for (qsizetype i = 0; i < values.size(); ++i) {
    if (i > 0) general += ", ";
    AppendEscaped(values[i], general);
  }
  general += kEndOfLine;
  QByteArray others;
  QByteArray last;  // a line whose quote never closes: any line after it would join it
  bool inGeneral = true;
  IniLine line;
  for (qsizetype pos = 0; NextLine(ini, pos, line);) {
    const QByteArrayView text = ini.sliced(line.start, line.length);
    if (text.startsWith('[')) {
      inGeneral = IsGeneralHeader(text);
      if (!inGeneral) others += kEndOfLine + text.toByteArray() + kEndOfLine;
    } else if (line.equals >= 0 && !(inGeneral && IsKey(ini, line, key))) {
      if (line.openQuote) {
        last = (inGeneral && !others.isEmpty() ? "[General]" + QByteArray(kEndOfLine) : QByteArray()) +
               text.toByteArray();
      } else {
        (inGeneral ? general : others) += text.toByteArray() + kEndOfLine;
      }
    }
  }
  return general + others + last;
}

}  // namespace tavorin
