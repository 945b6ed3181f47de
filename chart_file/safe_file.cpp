#include "chart_file/safe_file.h"

#include "chart_file/file_error.h"
#include "chart_file/system_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace tavorin {

HalfDoneHook g_saveHalfDone = nullptr;

namespace {

constexpr qsizetype kChunk = 64 * 1024;
constexpr int kMaxSymlinkHops = 40;

QString SystemReason() { return FileErrorReason(errno); }

// Closes the descriptor it holds when it goes.
class Descriptor final {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  int get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  // Closes now: a late write error of the file system shows here.
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return close(fd) == 0;
  }

 private:
  int m_fd = -1;
};

// All of `bytes` at offset 0, in chunks; `halfDone` calls the hook after the first.
bool WriteAll(int fd, QByteArrayView bytes, bool halfDone, QString* why) {
  for (qsizetype done = 0; done < bytes.size();) {
    const qsizetype size = std::min(kChunk, bytes.size() - done);
    const ssize_t written = pwrite(fd, bytes.data() + done, static_cast<size_t>(size), done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      *why = written < 0 ? SystemReason() : FileErrorReason(ENOSPC);
      return false;
    }
    done += written;
    if (halfDone && done < bytes.size()) {
      if (HalfDoneHook hook = g_saveHalfDone) hook();
      halfDone = false;
    }
  }
  return true;
}

bool WriteAndSync(int fd, QByteArrayView bytes, bool halfDone, QString* why) {
  if (!WriteAll(fd, bytes, halfDone, why)) return false;
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || fsync(fd) != 0) {
    *why = SystemReason();
    return false;
  }
  return true;
}

// The file a save changes: symlinks followed, also to a target not there yet.
QByteArray ResolveSymlinks(QByteArray name) {
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    struct stat status {};
    if (lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    QByteArray target(static_cast<qsizetype>(status.st_size) + 1, '\0');
    const ssize_t size = readlink(name.constData(), target.data(), static_cast<size_t>(target.size()));
    if (size < 0 || size >= target.size()) return name;
    target.truncate(size);
    if (!target.startsWith('/')) {
      const qsizetype slash = name.lastIndexOf('/');
      if (slash >= 0) target.prepend(name.left(slash + 1));
    }
    name = target;
  }
  return name;
}

QByteArray FolderOf(const QByteArray& name) {
  const qsizetype slash = name.lastIndexOf('/');
  return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

// A name beside `target` that no file has yet: `prefix`, the target's name, `tag`, random;
// the target's name cut short where the whole would be longer than a name may be.
QByteArray NameBeside(const QByteArray& target, const char* prefix, const char* tag) {
  constexpr qsizetype kNameMax = 255;  // bytes, as the usual file systems allow
  constexpr qsizetype kRandomMax = 7;  // a 32-bit number in base 36
  const qsizetype slash = target.lastIndexOf('/');
  const qsizetype room = kNameMax - qsizetype(std::strlen(prefix)) - qsizetype(std::strlen(tag)) - kRandomMax;
  return target.left(slash + 1) + prefix + target.mid(slash + 1).left(room) + tag +
         QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// A new file beside `target` with a name of its own, or -1 with errno set.
int CreateBeside(const QByteArray& target, const char* prefix, const char* tag, mode_t mode,
                 QByteArray* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = NameBeside(target, prefix, tag);
    const int fd = open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncFolder(const QByteArray& target) {
  const Descriptor folder(open(FolderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) fsync(folder.get());
}

// The access list of a file shared with other users through one, copied onto the new file
// that replaces it. False where the file has one that could not be copied.
bool CopyAccessList(const QByteArray& target, int to) {
  static constexpr char kName[] = "system.posix_acl_access";
  const ssize_t size = getxattr(target.constData(), kName, nullptr, 0);
  if (size < 0) return errno == ENODATA || errno == ENOTSUP;  // none to keep
  if (size == 0) return true;
  QByteArray list(size, Qt::Uninitialized);
  return getxattr(target.constData(), kName, list.data(), static_cast<size_t>(size)) == size &&
         fsetxattr(to, kName, list.constData(), static_cast<size_t>(size), 0) == 0;
}

enum class Outcome { Done, Failed, NotHere };

// A new file that replaces the old one (of status `old`, if there is one) once whole.
// NotHere where the new file could not be what the old one was.
Outcome Replace(const QByteArray& target, QByteArrayView bytes, const struct stat* old, QString* why) {
  const mode_t mode = old ? 0600 : 0666;  // a new file's mode as the umask makes it
  // Unnamed until whole, where the system allows: a crash leaves nothing behind. Naming it
  // then takes /proc, which a chroot may lack.
  static const bool canName = access("/proc/self/fd", X_OK) == 0;
  int fd = canName ? open(FolderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
  QByteArray temporary;
  if (fd < 0) fd = CreateBeside(target, ".", ".tavorin-", mode, &temporary);
  Descriptor file(fd);
  const auto failed = [&](Outcome outcome) {
    if (!temporary.isEmpty()) unlink(temporary.constData());
    return outcome;
  };
  if (!file.Valid()) {
    if (old) return Outcome::NotHere;
    *why = SystemReason();
    return Outcome::Failed;
  }
  if (old) {
    struct stat made {};
    if (fstat(file.get(), &made) != 0) return failed(Outcome::NotHere);
    if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        fchown(file.get(), old->st_uid, old->st_gid) != 0) {
      return failed(Outcome::NotHere);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (fchmod(file.get(), old->st_mode & 07777) != 0) return failed(Outcome::NotHere);
    // After the mode, which would change the list's mask; in place where it cannot be kept.
    if (!CopyAccessList(target, file.get())) return failed(Outcome::NotHere);
  }
  if (!WriteAndSync(file.get(), bytes, false, why)) return failed(Outcome::Failed);
  if (HalfDoneHook hook = g_saveHalfDone) hook();
  if (temporary.isEmpty()) {
    temporary = NameBeside(target, ".", ".tavorin-");
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
    if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
      *why = SystemReason();
      temporary.clear();
      return Outcome::Failed;
    }
  }
  if (!file.Close() || rename(temporary.constData(), target.constData()) != 0) {
    *why = SystemReason();
    return failed(Outcome::Failed);
  }
  SyncFolder(target);
  return Outcome::Done;
}

// Over the old content of the file itself, which keeps everything else it had. The old
// content stays in memory and, where the folder allows, in a copy beside the file that
// outlives even a crash; any failure puts it back.
bool WriteInPlace(const QByteArray& target, QByteArrayView bytes, QString* why) {
  Descriptor file(open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (!file.Valid() || fstat(file.get(), &status) != 0) {
    *why = SystemReason();
    return false;
  }
  if (*why = NotRegularReason(status.st_mode); !why->isEmpty()) return false;
  QByteArray old;
  for (;;) {
    const qsizetype start = old.size();
    old.resize(start + kChunk);
    const ssize_t count = pread(file.get(), old.data() + start, kChunk, start);
    if (count < 0 && errno == EINTR) {
      old.resize(start);
      continue;
    }
    if (count < 0) {
      *why = SystemReason();
      return false;
    }
    old.resize(start + count);
    if (count == 0) break;
  }

  QByteArray copy;
  {
    Descriptor copyFile(CreateBeside(target, "", ".kopija-", 0600, &copy));
    QString ignored;
    if (!copyFile.Valid()) {
      copy.clear();
    } else if (!WriteAndSync(copyFile.get(), old, false, &ignored) || !copyFile.Close()) {
      unlink(copy.constData());
      copy.clear();
    }
  }
  const auto dropCopy = [&] {
    if (!copy.isEmpty()) unlink(copy.constData());
  };

  if (WriteAndSync(file.get(), bytes, true, why)) {
    dropCopy();
    return true;
  }
  QString ignored;
  if (WriteAndSync(file.get(), old, false, &ignored)) {
    dropCopy();
    *why += QStringLiteral("; stara vsebina je ostala, kot je bila");
  } else if (!copy.isEmpty()) {
    *why += QStringLiteral("; stara vsebina je v »%1«").arg(QFile::decodeName(copy));
  } else {
    *why += QStringLiteral("; stare vsebine ni bilo mogoče vrniti");
  }
  return false;
}

}  // namespace

bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* error) {
  QString why;
  const auto fail = [&](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  if (why = UnrepresentableNameReason(path); !why.isEmpty()) return fail(why);
  const QByteArray target = ResolveSymlinks(QFile::encodeName(path));
  struct stat old {};
  if (stat(target.constData(), &old) != 0) {
    if (errno != ENOENT) return fail(SystemReason());
    return Replace(target, bytes, nullptr, &why) == Outcome::Done || fail(why);
  }
  if (why = NotRegularReason(old.st_mode); !why.isEmpty()) return fail(why);
  // Also for root, who may write anyway: the mode says the file is to stay as it is.
  if ((old.st_mode & 0222) == 0 || faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
    return fail(QStringLiteral("datoteka je samo za branje"));
  }
  if (old.st_nlink == 1) {
    switch (Replace(target, bytes, &old, &why)) {
      case Outcome::Done:
        return true;
      case Outcome::Failed:
        return fail(why);
      case Outcome::NotHere:
        break;
    }
  }
  return WriteInPlace(target, bytes, &why) || fail(why);
}

}  // namespace tavorin

namespace tavorin {

GatheredWrites::~GatheredWrites() {
  for (const Staged& staged : m_staged) unlink(staged.temporary.constData());
}

bool GatheredWrites::Write(const QString& path, QByteArrayView bytes, QString* error) {
  if (!UnrepresentableNameReason(path).isEmpty()) return WriteFileSafely(path, bytes, error);
  const QByteArray target = ResolveSymlinks(QFile::encodeName(path));
  struct stat old {};
  if (stat(target.constData(), &old) == 0 || errno != ENOENT) return WriteFileSafely(path, bytes, error);
  QByteArray temporary;
  Descriptor file(CreateBeside(target, ".", ".tavorin-", 0666, &temporary));
  QString why;
  if (!file.Valid()) {
    why = SystemReason();
  } else if (WriteAll(file.get(), bytes, false, &why) && file.Close()) {
    m_staged.push_back({path, target, temporary});
    return true;
  } else if (why.isEmpty()) {
    why = SystemReason();
  }
  if (!temporary.isEmpty()) unlink(temporary.constData());
  if (error) *error = why;
  return false;
}

std::vector<GatheredWrites::Failure> GatheredWrites::Finish() {
  std::vector<Failure> failures;
  std::set<QByteArray> folders;
  for (const Staged& staged : m_staged) folders.insert(FolderOf(staged.target));
  // One flush of each file system the files are on, instead of one wait a file.
  QString syncError;
  for (const QByteArray& folder : folders) {
    const Descriptor fd(open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid() || syncfs(fd.get()) != 0) syncError = SystemReason();
  }
  for (const Staged& staged : m_staged) {
    if (!syncError.isEmpty()) {
      failures.push_back({staged.path, syncError});
      unlink(staged.temporary.constData());
      continue;
    }
    // Never over a file that came meanwhile: that one is written safely instead.
    if (renameat2(AT_FDCWD, staged.temporary.constData(), AT_FDCWD, staged.target.constData(),
                  RENAME_NOREPLACE) == 0) {
      continue;
    }
    QString why = SystemReason();
    if (errno == EEXIST) {
      QFile temporary(QFile::decodeName(staged.temporary));
      if (temporary.open(QIODevice::ReadOnly) && WriteFileSafely(staged.path, temporary.readAll(), &why))
        why.clear();
    }
    unlink(staged.temporary.constData());
    if (!why.isEmpty()) failures.push_back({staged.path, why});
  }
  m_staged.clear();
  // The new names on the disk too.
  for (const QByteArray& folder : folders) {
    const Descriptor fd(open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) fsync(fd.get());
  }
  return failures;
}

}  // namespace tavorin
