// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "platform/safe_save.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <string>

namespace tavorin {

// What a chart with no file is called where a window names it.
inline constexpr char16_t UnnamedChartName[] = u"Tavorin";

// A reason of the platform layer as text.
inline QString ReasonText(const std::string& reason) { return QString::fromStdString(reason); }
inline platform::Bytes AsBytes(QByteArrayView bytes) {
  return {reinterpret_cast<const std::byte*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}

// Why the name given as `raw` bytes, as the system has it, does not survive decoding into
// text, or an empty string. Such a name would be opened or saved as another one.
QString UndecodableNameReason(QByteArrayView raw);

// The arguments of the command line whose names do not survive decoding, by the text they
// decode to, each with its reason.
QHash<QString, QString> UndecodableArguments(int argc, const char* const argv[]);

}  // namespace tavorin
