#include "chart_file/cp1250.h"

#include "chart/cp1250_table.h"

namespace tavorin {

QString DecodeCp1250(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    *out++ = QChar(Cp1250Char(byte));
  }
  return text;
}

std::optional<QByteArray> EncodeCp1250(QStringView text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  char* out = bytes.data();
  for (const QChar c : text) {
    const auto byte = Cp1250Byte(c.unicode());
    if (!byte) return std::nullopt;
    *out++ = static_cast<char>(*byte);
  }
  return bytes;
}

bool IsCp1250(QChar c) { return Cp1250Byte(c.unicode()).has_value(); }

qsizetype FirstNonCp1250(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!IsCp1250(text[i])) return i;
  }
  return -1;
}

}  // namespace tavorin
