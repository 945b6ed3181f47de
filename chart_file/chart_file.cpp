// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/chart_file.h"

#include "base/cp1250.h"
#include "base/quoted.h"
#include "base/system_path.h"
#include "chart_file/file_names.h"
#include "platform/regular_file.h"
#include "platform/safe_save.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <limits>
#include <optional>

namespace tavorin {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl+Z
// The platform's integer reading looks at no more of a number than this.
constexpr qsizetype kNumberRunLimit = 32;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// An integer in the platform's notations: decimal, or hexadecimal after "$" or "0x", with
// an optional sign; nothing for any other text or a value beyond int.
std::optional<int> ParseInteger(QByteArrayView run) {
  qsizetype i = 0;
  const bool negative = !run.isEmpty() && run[0] == '-';
  if (!run.isEmpty() && (run[0] == '-' || run[0] == '+')) ++i;
  int base = 10;
  if (run.sliced(i).startsWith("$")) {
    base = 16;
    i += 1;
  } else if (run.sliced(i).startsWith("0x") || run.sliced(i).startsWith("0X")) {
    base = 16;
    i += 2;
  }
  if (i == run.size()) return std::nullopt;
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  long long magnitude = 0;
  for (; i < run.size(); ++i) {
    const char c = run[i];
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) return std::nullopt;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// The text-file layer the format was written for: lines end at LF, every CR is dropped,
// Ctrl+Z at a line start or before the number ends the file. Hands out the raw lines; runs
// short when the bytes end where more of the file could still change what it reads.
class ChartReader {
 public:
  explicit ChartReader(QByteArrayView bytes) : m_bytes(bytes) {}

  bool AtEnd() {
    if (m_ended || (m_pos < m_bytes.size() && m_bytes[m_pos] == kEndOfFile)) return true;
    if (m_pos < m_bytes.size()) return false;
    m_short = true;
    return true;
  }

  // The next line without its end; empty at the end of the file.
  QByteArrayView ReadLine() {
    if (AtEnd()) return {};
    const qsizetype end = m_bytes.indexOf('\n', m_pos);
    if (end < 0) m_short = true;
    const qsizetype stop = end < 0 ? m_bytes.size() : end;
    const QByteArrayView line = m_bytes.sliced(m_pos, stop - m_pos);
    m_pos = end < 0 ? m_bytes.size() : end + 1;
    return line;
  }

  // An integer after blanks and line ends; the rest of its line is skipped. Nothing when
  // the file ends first, an empty optional inside for a run that is no integer.
  std::optional<std::optional<int>> ReadInteger() {
    while (m_pos < m_bytes.size() && IsBlank(m_bytes[m_pos])) {
      if (m_bytes[m_pos] == kEndOfFile) {
        m_ended = true;
        return std::nullopt;
      }
      ++m_pos;
    }
    if (m_pos >= m_bytes.size()) {
      m_short = true;
      return std::nullopt;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_bytes.size() && !IsBlank(m_bytes[m_pos])) ++m_pos;
    const std::optional<int> value =
        ParseInteger(m_bytes.sliced(start, std::min(m_pos - start, kNumberRunLimit)));
    const qsizetype lineEnd = m_bytes.indexOf('\n', m_pos);
    if (lineEnd < 0) m_short = true;
    m_pos = lineEnd < 0 ? m_bytes.size() : lineEnd + 1;
    return value;
  }

  // Whether the bytes after those read so far could change nothing.
  bool Complete() const { return !m_short; }
  // How many bytes the reading took.
  qsizetype Taken() const { return m_pos; }

 private:
  QByteArrayView m_bytes;
  qsizetype m_pos = 0;
  bool m_ended = false;
  bool m_short = false;
};

QString DecodeLine(QByteArrayView line) {
  QString text = DecodeCp1250(line);
  text.remove(u'\r');
  return text;
}

// Walks the chart's lines in `bytes`, handing each to `take` as the reading goes. Returns
// the reader, which knows how far it got.
template <typename Take>
ChartReader WalkChart(QByteArrayView bytes, Take&& take) {
  ChartReader reader(bytes);
  take.Caption(reader.ReadLine());
  take.Number(reader.ReadInteger());
  for (int cell = 0; cell < 2 * MonthCount; ++cell) {
    if (reader.AtEnd()) break;
    take.Cell(cell, reader.ReadLine());
  }
  return reader;
}

// Takes nothing: only how far the chart reaches.
struct Skip {
  void Caption(QByteArrayView) {}
  void Number(const std::optional<std::optional<int>>&) {}
  void Cell(int, QByteArrayView) {}
};

struct Fill {
  ChartState& state;

  void Caption(QByteArrayView line) { state.caption = DecodeLine(line); }
  void Number(const std::optional<std::optional<int>>& number) {
    if (!number) {
      state.ScaleMode = 0;
    } else if (*number) {
      state.ScaleMode = **number;
    } else {
      return;  // no integer: the preset stays as it was
    }
    ApplyScaleMode(state.ScaleMode, state.params);
  }
  void Cell(int cell, QByteArrayView line) {
    const int row = cell < MonthCount ? TemperatureRow : PrecipitationRow;
    tavorin::Cell(state, cell % MonthCount + 1, row) = DecodeLine(line);
  }
};

QString TooLargeReason() {
  return QStringLiteral("tavorin ima v prvih %1 vrsticah več kot %2 MiB, kolikor jih program prebere")
      .arg(ChartFileLines)
      .arg(MaxChartFileBytes / (qsizetype{1024} * 1024));
}

}  // namespace

QString CannotOpenMessage(const QString& path, const QString& why) {
  return QStringLiteral("Datoteke »%1« ni mogoče odpreti: %2").arg(QDir::toNativeSeparators(path), why);
}

Expected<> CheckStorable(QStringView text) {
  if (const qsizetype at = FirstNonCp1250(text); at >= 0) {
    return Error{QStringLiteral("Znaka »%1« v besedilu %2 ni mogoče zapisati v datoteko.")
                     .arg(text[at], Quoted(text))};
  }
  if (text.contains(u'\r') || text.contains(u'\n')) {
    return Error{
        QStringLiteral("Besedilo %1 ima prelom vrstice, ki ga datoteka ne more hraniti.").arg(Quoted(text))};
  }
  return {};
}

bool ReadChartBytes(QByteArrayView bytes, ChartState& state) {
  if (WalkChart(bytes, Skip{}).Taken() > MaxChartFileBytes) return false;
  WalkChart(bytes, Fill{state});
  return true;
}

namespace {

// The chart's lines of `path`, read as far as they reach but no further than the limit and
// a byte: checked at doubling sizes, so that the checks cost no more than the reading.
// Nothing, with `why` set, for a file that cannot be read or one past the limit; `taken`
// is how many of the bytes the chart takes.
std::optional<QByteArray> ReadChartLines(const QString& path, platform::RegularFile& file, qsizetype* taken,
                                         QString* why) {
  const auto fail = [&](const std::string& reason) {
    *why = ReasonText(reason);
    return std::nullopt;
  };
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return fail(name.Reason());
  if (const platform::Result<> opened = file.Open(*name); !opened) return fail(opened.Reason());
  QByteArray bytes;
  // Room for all it may read at once: growing would hold old and new buffers together.
  const std::uint64_t size = std::min<std::uint64_t>(file.Status().size, MaxChartFileBytes);
  bytes.reserve(static_cast<qsizetype>(size) + 1);
  for (qsizetype checkAt = qsizetype{64} * 1024;; checkAt = std::min(2 * checkAt, MaxChartFileBytes + 1)) {
    const qsizetype start = bytes.size();
    bytes.resize(checkAt);
    const platform::Result<std::size_t> count = file.Read(
        {reinterpret_cast<std::byte*>(bytes.data()) + start, static_cast<std::size_t>(checkAt - start)});
    bytes.resize(start + (count ? static_cast<qsizetype>(*count) : 0));
    if (!count) return fail(count.Reason());
    if (*count == 0 || bytes.size() > MaxChartFileBytes) break;
    if (bytes.size() == checkAt && WalkChart(bytes, Skip{}).Complete()) break;
  }
  *taken = WalkChart(bytes, Skip{}).Taken();
  if (*taken > MaxChartFileBytes) {
    *why = TooLargeReason();
    return std::nullopt;
  }
  return bytes;
}

std::optional<FileStamp> StampAfterReading(platform::RegularFile& file, QByteArrayView chartLines) {
  if (!file.Restat()) return std::nullopt;
  return StampOf(file.Status(), chartLines);
}

}  // namespace

LoadResult LoadChartFile(const QString& path, ChartState& state) {
  platform::RegularFile file;
  qsizetype taken = 0;
  QString why;
  const std::optional<QByteArray> bytes = ReadChartLines(path, file, &taken, &why);
  if (!bytes) return Error{CannotOpenMessage(path, why)};
  ReadChartBytes(*bytes, state);
  return StampAfterReading(file, QByteArrayView(*bytes).first(taken));
}

std::optional<FileStamp> TakeChartFileStamp(const QString& path) {
  platform::RegularFile file;
  qsizetype taken = 0;
  QString why;
  const std::optional<QByteArray> bytes = ReadChartLines(path, file, &taken, &why);
  if (!bytes) return std::nullopt;
  return StampAfterReading(file, QByteArrayView(*bytes).first(taken));
}

Expected<QByteArray> ChartFileBytes(const ChartState& state) {
  QByteArray bytes;
  QString why;
  const auto append = [&](QStringView text) {
    if (const Expected<> storable = CheckStorable(text); !storable) {
      why = storable.Reason();
      return false;
    }
    // Ctrl+Z at a line start would end the file; the reader drops a lone CR before it.
    if (text.startsWith(QChar(char16_t{kEndOfFile}))) bytes += '\r';
    bytes += *EncodeCp1250(text);
    bytes += "\r\n";
    return true;
  };
  if (!append(state.caption) || !append(QString::number(state.ScaleMode))) return Error{why};
  for (const int row : {TemperatureRow, PrecipitationRow}) {
    for (int month = 1; month <= MonthCount; ++month) {
      if (!append(Cell(state, month, row))) return Error{why};
    }
  }
  // Every file the program writes opens again.
  if (bytes.size() > MaxChartFileBytes) return Error{TooLargeReason()};
  return bytes;
}

Expected<std::optional<FileStamp>> SaveChartFile(const QString& path, const ChartState& state) {
  const auto fail = [&](const QString& why) {
    return Error{
        QStringLiteral("Datoteke »%1« ni mogoče shraniti: %2").arg(QDir::toNativeSeparators(path), why)};
  };
  const Expected<QByteArray> bytes = ChartFileBytes(state);
  if (!bytes) return fail(bytes.Reason());
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return fail(ReasonText(name.Reason()));
  if (const platform::Result<> saved = platform::WriteFileSafely(*name, AsBytes(*bytes)); !saved)
    return fail(ReasonText(saved.Reason()));
  // What was written is all chart lines.
  const platform::Result<platform::FileStatus> status = platform::StatusOf(*name);
  return status ? std::optional(StampOf(*status, *bytes)) : std::nullopt;
}

}  // namespace tavorin
