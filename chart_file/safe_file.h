#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace tavorin {

// Writes `bytes` to `path` so that a failure leaves an old file as it was and a saved file
// stays what it was: its owner, group, mode and other names (hard links). Symlinks are
// followed to their target. Where a new file can take the old one's owner, group and mode
// and the old one has no other name, the new content goes to a temporary file beside it
// that replaces it once whole; otherwise the file is written in place, with its old
// content kept in memory and in a copy beside it where the folder allows one, and put
// back on any failure. A read-only file and anything that is not a regular file are
// refused. On failure `error` says why.
bool WriteFileSafely(const QString& path, QByteArrayView bytes, QString* error);

// WriteFileSafely for a batch of new files, with one wait for the disk for all of them:
// where a path names no file yet, its bytes go to a temporary beside it, unsynced; Finish
// flushes them all at once and only then gives each its name, in the order written. An
// existing file is written by WriteFileSafely at once, with its guarantees.
class GatheredWrites final {
 public:
  GatheredWrites() = default;
  GatheredWrites(const GatheredWrites&) = delete;
  GatheredWrites& operator=(const GatheredWrites&) = delete;
  ~GatheredWrites();  // temporaries that Finish did not place are removed

  // False with `error` when the bytes could not be written.
  bool Write(const QString& path, QByteArrayView bytes, QString* error);

  struct Failure {
    QString path;
    QString error;
  };
  // On the disk and in place: what could not be, in the order written.
  std::vector<Failure> Finish();

 private:
  struct Staged {
    QString path;
    QByteArray target;
    QByteArray temporary;
  };
  std::vector<Staged> m_staged;
};

// Called where a save is half done: all written but not yet in place, or part of the new
// content written over the old. Where the fault tests make the process die. Null but in
// those tests.
using HalfDoneHook = void (*)();
extern HalfDoneHook g_saveHalfDone;

}  // namespace tavorin
