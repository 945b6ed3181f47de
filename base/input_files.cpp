// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/input_files.h"

#include "base/system_path.h"
#include "platform/file_status.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tavorin {

// A name the system cannot spell gets no identity, just like a name with no file behind it.
std::optional<platform::FileIdentity> IdentityOfName(const QString& path) {
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  return name ? platform::IdentityOf(*name) : std::nullopt;
}

std::optional<qint64> FileSizeOf(const QString& path) {
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return std::nullopt;
  const platform::Result<platform::FileStatus> status = platform::StatusOf(*name);
  if (!status) return std::nullopt;
  // The size is clamped to INT64_MAX, so a reported size beyond qint64 cannot wrap to a negative
  // number.
  return qint64(std::min<std::uint64_t>(status->size, std::uint64_t{INT64_MAX}));
}

// Names without an identity are dropped, and a name is appended together with its identity, so
// m_names[i] and m_kept[i] always describe the same file.
RunInputs::RunInputs(const QStringList& files) {
  for (const QString& file : files) {
    if (const auto identity = IdentityOfName(file)) {
      m_names << file;
      m_kept.push_back(*identity);
    }
  }
}

QString RunInputs::InputAt(const QString& output) const {
  const std::optional<platform::FileIdentity> file = IdentityOfName(output);
  // When `output` has no identity, for example because it does not exist yet, the loop never runs
  // and the result is empty.
  for (qsizetype i = 0; file && i < m_names.size(); ++i) {
    if (*file == m_kept[std::size_t(i)]) return m_names[i];
  }
  return {};
}

}  // namespace tavorin
