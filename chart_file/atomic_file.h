#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavorin {

// Writes `bytes` to a temporary file beside `path` and puts it in place of `path` only
// once all of it is written: a failure leaves an old file as it was. On failure `error`
// says why, in the system's words.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error);

// Called when all is written and the old file is not yet replaced: where the fault tests
// make the process die. Null but in those tests.
using BeforeReplacingHook = void (*)();
extern BeforeReplacingHook g_beforeReplacing;

}  // namespace tavorin
