#include "chart_file/atomic_file.h"

#include <QSaveFile>

namespace tavorin {

BeforeReplacingHook g_beforeReplacing = nullptr;

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error) {
  QSaveFile file(path);
  const auto fail = [&] {
    if (error) *error = file.errorString();
    return false;
  };
  // Unbuffered, and a write again after a short one: the write that fails tells the reason.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail();
  for (qsizetype done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
    if (written <= 0) {
      fail();
      file.cancelWriting();
      return false;
    }
    done += written;
  }
  if (BeforeReplacingHook hook = g_beforeReplacing) hook();
  if (!file.commit()) return fail();
  return true;
}

}  // namespace tavorin
