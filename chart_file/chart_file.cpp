#include "chart_file/chart_file.h"

#include "chart/quoted.h"
#include "chart_file/atomic_file.h"
#include "chart_file/cp1250.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace tavorin {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl+Z

// The text-file layer the format was written for: lines end at LF, every CR is dropped,
// Ctrl+Z at a line start or before the number ends the file.
class ChartReader {
 public:
  explicit ChartReader(QByteArrayView bytes) : m_bytes(bytes) {}

  bool AtEnd() const { return m_ended || m_pos >= m_bytes.size() || m_bytes[m_pos] == kEndOfFile; }

  // The next line without its end; empty at the end of the file.
  QString ReadLine() {
    if (AtEnd()) return {};
    qsizetype end = m_bytes.indexOf('\n', m_pos);
    const qsizetype next = end < 0 ? m_bytes.size() : end + 1;
    if (end < 0) end = m_bytes.size();
    QString line = DecodeCp1250(m_bytes.sliced(m_pos, end - m_pos));
    line.remove(u'\r');
    m_pos = next;
    return line;
  }

  enum class Number { Read, End, Invalid };

  // A decimal integer after blanks and line ends; the rest of its line is skipped.
  Number ReadInteger(int& value) {
    while (m_pos < m_bytes.size() && static_cast<unsigned char>(m_bytes[m_pos]) <= ' ') {
      if (m_bytes[m_pos] == kEndOfFile) {
        m_ended = true;
        return Number::End;
      }
      ++m_pos;
    }
    if (m_pos >= m_bytes.size()) return Number::End;
    const qsizetype start = m_pos;
    while (m_pos < m_bytes.size() && static_cast<unsigned char>(m_bytes[m_pos]) > ' ') ++m_pos;
    const bool ok = ParseInteger(m_bytes.sliced(start, m_pos - start), value);
    const qsizetype lineEnd = m_bytes.indexOf('\n', m_pos);
    m_pos = lineEnd < 0 ? m_bytes.size() : lineEnd + 1;
    return ok ? Number::Read : Number::Invalid;
  }

 private:
  static bool ParseInteger(QByteArrayView run, int& value) {
    qsizetype i = 0;
    const bool negative = !run.isEmpty() && run[0] == '-';
    if (!run.isEmpty() && (run[0] == '-' || run[0] == '+')) ++i;
    if (i == run.size()) return false;
    long long magnitude = 0;
    for (; i < run.size(); ++i) {
      if (run[i] < '0' || run[i] > '9') return false;
      magnitude = magnitude * 10 + (run[i] - '0');
      if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (!negative && magnitude > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
  }

  QByteArrayView m_bytes;
  qsizetype m_pos = 0;
  bool m_ended = false;
};

}  // namespace

QString UnstorableReason(QStringView text) {
  if (const qsizetype at = FirstNonCp1250(text); at >= 0) {
    return QStringLiteral("Znaka »%1« v besedilu %2 ni mogoče zapisati v datoteko.")
        .arg(text[at], Quoted(text));
  }
  if (text.contains(u'\r') || text.contains(u'\n')) {
    return QStringLiteral("Besedilo %1 ima prelom vrstice, ki ga datoteka ne more hraniti.")
        .arg(Quoted(text));
  }
  return {};
}

void ReadChartBytes(QByteArrayView bytes, ChartState& state) {
  ChartReader reader(bytes);
  state.caption = reader.ReadLine();

  int scaleMode = 0;
  switch (reader.ReadInteger(scaleMode)) {
    case ChartReader::Number::Invalid:
      return;  // the preset stays as it was
    case ChartReader::Number::End:
      state.ScaleMode = 0;
      break;
    case ChartReader::Number::Read:
      state.ScaleMode = scaleMode;
      break;
  }
  ApplyScaleMode(state.ScaleMode, state.params);

  for (const int row : {TemperatureRow, PrecipitationRow}) {
    for (int month = 1; month <= MonthCount; ++month) {
      if (reader.AtEnd()) return;
      Cell(state, month, row) = reader.ReadLine();
    }
  }
}

LoadResult LoadChartFile(const QString& path, ChartState& state) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {false, QStringLiteral("Datoteke »%1« ni mogoče odpreti: %2")
                       .arg(QDir::toNativeSeparators(path), file.errorString())};
  }
  // A read that fails part way keeps what came before it.
  const QByteArray bytes = file.readAll();
  ReadChartBytes(bytes, state);
  return {true, {}};
}

std::optional<QByteArray> ChartFileBytes(const ChartState& state, QString* error) {
  QByteArray bytes;
  const auto append = [&](QStringView text) {
    const QString why = UnstorableReason(text);
    if (!why.isEmpty()) {
      if (error) *error = why;
      return false;
    }
    // Ctrl+Z at a line start would end the file; the reader drops a lone CR before it.
    if (text.startsWith(QChar(char16_t{kEndOfFile}))) bytes += '\r';
    bytes += *EncodeCp1250(text);
    bytes += "\r\n";
    return true;
  };
  if (!append(state.caption) || !append(QString::number(state.ScaleMode))) return std::nullopt;
  for (const int row : {TemperatureRow, PrecipitationRow}) {
    for (int month = 1; month <= MonthCount; ++month) {
      if (!append(Cell(state, month, row))) return std::nullopt;
    }
  }
  return bytes;
}

bool SaveChartFile(const QString& path, const ChartState& state, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) {
      *error =
          QStringLiteral("Datoteke »%1« ni mogoče shraniti: %2").arg(QDir::toNativeSeparators(path), why);
    }
    return false;
  };
  QString why;
  const auto bytes = ChartFileBytes(state, &why);
  if (!bytes) return fail(why);
  if (!WriteFileAtomically(path, *bytes, &why)) return fail(why);
  return true;
}

}  // namespace tavorin
