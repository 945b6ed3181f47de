#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <sys/stat.h>

#include <optional>

namespace tavorin {

// A file as the system knows it, whatever names lead to it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file `path` leads to, symlinks followed; nothing where there is none.
std::optional<FileIdentity> IdentityOf(const QString& path);

// Why `path` would not reach a file of that very name (a character the system cannot put
// in a name), or an empty string.
QString UnrepresentableNameReason(const QString& path);

// Why the name given as `raw` bytes, as the system has it, does not survive decoding into
// text, or an empty string. Such a name would be opened or saved as another one.
QString UndecodableNameReason(QByteArrayView raw);

// The arguments of the command line whose names do not survive decoding, by the text they
// decode to, each with its reason.
QHash<QString, QString> UndecodableArguments(int argc, const char* const argv[]);

// Why a file of this kind cannot hold a chart or a picture, or empty for a regular file.
QString NotRegularReason(mode_t mode);

// A regular file open for reading, opened without blocking on whatever else the path names.
class ReadableFile final {
 public:
  ReadableFile() = default;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;
  ~ReadableFile();

  // On failure `error` gives the reason.
  bool Open(const QString& path, QString* error);
  const struct stat& Status() const { return m_status; }
  // The status again, as the file is now.
  bool Restat();
  // Appends at most `most` bytes to `bytes`: the count read, 0 at the end, -1 on an error
  // given in `error`.
  qsizetype Read(QByteArray& bytes, qsizetype most, QString* error);

 private:
  int m_fd = -1;
  struct stat m_status {};
};

}  // namespace tavorin
