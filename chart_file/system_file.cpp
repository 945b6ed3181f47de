#include "chart_file/system_file.h"

#include "chart_file/file_error.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavorin {

std::optional<FileIdentity> IdentityOf(const QString& path) {
  struct stat status {};
  if (stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

QString UnrepresentableNameReason(const QString& path) {
  if (QFile::decodeName(QFile::encodeName(path)) == path) return {};
  return QStringLiteral("ime ima znak, ki ga sistem v imenu datoteke ne more zapisati");
}

QString UndecodableNameReason(QByteArrayView raw) {
  const QString decoded = QFile::decodeName(raw.toByteArray());
  if (QFile::encodeName(decoded) == raw) return {};
  return QStringLiteral(
             "ime »%1« ni zapisano v UTF-8, zato ga program ne more odpreti ne shraniti "
             "pod istim imenom; datoteko preimenujte")
      .arg(decoded);
}

QHash<QString, QString> UndecodableArguments(int argc, const char* const argv[]) {
  QHash<QString, QString> undecodable;
  for (int i = 1; i < argc; ++i) {
    const QByteArrayView raw(argv[i]);
    if (const QString why = UndecodableNameReason(raw); !why.isEmpty()) {
      undecodable.insert(QFile::decodeName(raw.toByteArray()), why);
    }
  }
  return undecodable;
}

QString NotRegularReason(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return FileErrorReason(EISDIR);
  if (S_ISFIFO(mode)) return QStringLiteral("to je cev, ne navadna datoteka");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("to je naprava, ne navadna datoteka");
  if (S_ISSOCK(mode)) return QStringLiteral("to je vtičnica, ne navadna datoteka");
  return QStringLiteral("to ni navadna datoteka");
}

ReadableFile::~ReadableFile() {
  if (m_fd >= 0) close(m_fd);
}

bool ReadableFile::Open(const QString& path, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (const QString why = UnrepresentableNameReason(path); !why.isEmpty()) return fail(why);
  const QByteArray name = QFile::encodeName(path);
  // Looked at before opening: opening a device or a FIFO may block or do something.
  if (stat(name.constData(), &m_status) != 0) return fail(FileErrorReason(errno));
  if (const QString why = NotRegularReason(m_status.st_mode); !why.isEmpty()) return fail(why);
  m_fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (m_fd < 0) return fail(FileErrorReason(errno));
  // The path may have been given another file meanwhile.
  if (fstat(m_fd, &m_status) != 0) return fail(FileErrorReason(errno));
  if (const QString why = NotRegularReason(m_status.st_mode); !why.isEmpty()) return fail(why);
  return true;
}

bool ReadableFile::Restat() { return fstat(m_fd, &m_status) == 0; }

qsizetype ReadableFile::Read(QByteArray& bytes, qsizetype most, QString* error) {
  const qsizetype start = bytes.size();
  bytes.resize(start + most);
  ssize_t count = 0;
  do {
    count = read(m_fd, bytes.data() + start, static_cast<size_t>(most));
  } while (count < 0 && errno == EINTR);
  const int readError = errno;
  bytes.resize(start + std::max<qsizetype>(count, 0));
  if (count < 0 && error) *error = FileErrorReason(readError);
  return count;
}

}  // namespace tavorin
