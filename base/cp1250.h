// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin {

// Windows code page 1250, completed to a bijection between the 256 bytes and 256
// characters: the five bytes it leaves undefined stand for the control characters of the
// same number. Every byte string therefore decodes and encodes back unchanged.
QString DecodeCp1250(QByteArrayView bytes);

// Nothing when `text` holds a character outside the code page.
std::optional<QByteArray> EncodeCp1250(QStringView text);

bool IsCp1250(QChar c);

// The byte of `c`, or nothing for a character outside the code page.
std::optional<unsigned char> Cp1250Byte(QChar c);

// The first character of `text` outside the code page, or -1.
qsizetype FirstNonCp1250(QStringView text);

}  // namespace tavorin
