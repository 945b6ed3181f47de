// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/safe_save.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavorin {

// The files a command-line run reads, known by what they are rather than by their names, so
// that no output of the run replaces one under any name.
class RunInputs final {
 public:
  explicit RunInputs(const QStringList& files);
  // The input that `output` names, under any name; empty where it names none.
  QString InputAt(const QString& output) const;
  const platform::KeptFiles& Kept() const { return m_kept; }

 private:
  QStringList m_names;
  platform::KeptFiles m_kept;
};

// What the file `name` is, under any name; nothing where it is not there.
std::optional<platform::FileIdentity> IdentityOfName(const QString& name);

// The size of the file `path` names, to be weighed before it is read; nothing where the
// system tells none.
std::optional<qint64> FileSizeOf(const QString& path);

}  // namespace tavorin
