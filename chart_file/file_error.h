#pragma once

#include <QString>

namespace tavorin {

// Why a file could not be opened, read or written, in the user's words, from the message
// Qt gave for it (a QFileDevice's errorString()): missing, not allowed, disk full,
// read-only, a folder, name too long, too large and a few more. A reason it does not know
// is passed on in the system's words; it is never "Unknown error". A reason of its own
// comes back unchanged.
QString FileErrorReason(const QString& systemMessage);
// The same words for an errno value; one the program has no words for in the system's own.
QString FileErrorReason(int error);

}  // namespace tavorin
