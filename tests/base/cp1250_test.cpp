// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/cp1250.h"

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text.
QT_BEGIN_NAMESPACE
static std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tavorin {
namespace {

// Bytes 0x80 to 0xFF as Unicode's table of the code page has them, written out here rather
// than taken from the program; the five bytes it leaves undefined (0x81, 0x83, 0x88, 0x90,
// 0x98) stand for the control character of their number. Below 0x80 the page is ASCII.
constexpr char16_t kUpperHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

TEST(Cp1250, EveryByteHasACharacterOfItsOwnAndComesBack) {
  QByteArray all;
  QString characters;
  for (int byte = 0; byte < 256; ++byte) {
    const char b = static_cast<char>(byte);
    const QChar character(byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80]);
    const QString decoded = DecodeCp1250(QByteArrayView(&b, 1));
    EXPECT_EQ(decoded, QString(character)) << "byte " << byte;
    EXPECT_EQ(EncodeCp1250(decoded), QByteArray(1, b)) << "byte " << byte;
    EXPECT_EQ(Cp1250Byte(character), static_cast<unsigned char>(byte)) << "byte " << byte;
    all += b;
    characters += character;
  }
  // All at once, as a file's line is read and written.
  EXPECT_EQ(DecodeCp1250(all), characters);
  EXPECT_EQ(EncodeCp1250(characters), all);
}

TEST(Cp1250, KnownCharacters) {
  const std::pair<unsigned char, char16_t> cases[] = {
      {0x41, u'A'},   {0x00, 0x0000}, {0x1A, 0x001A}, {0x80, u'€'},   {0x8A, u'Š'},   {0x9A, u'š'},
      {0x8E, u'Ž'},   {0x9E, u'ž'},   {0xC8, u'Č'},   {0xE8, u'č'},   {0xC6, u'Ć'},   {0xE6, u'ć'},
      {0xD0, u'Đ'},   {0xF0, u'đ'},   {0xB0, u'°'},   {0x99, u'™'},   {0xFF, u'˙'},   {0xA0, 0x00A0},
      {0x81, 0x0081}, {0x83, 0x0083}, {0x88, 0x0088}, {0x90, 0x0090}, {0x98, 0x0098},
  };
  for (const auto& [byte, character] : cases) {
    const char b = static_cast<char>(byte);
    EXPECT_EQ(DecodeCp1250(QByteArrayView(&b, 1)), QString(QChar(character))) << int(byte);
    EXPECT_EQ(EncodeCp1250(QString(QChar(character))), QByteArray(1, b)) << int(byte);
  }
}

TEST(Cp1250, CharactersOutsideThePageDoNotEncode) {
  for (const char16_t* text : {u"中", u"Ā", u"ő́", u"\u0080", u"x\U0001F600", u"\uFFFD", u"\u2123"}) {
    const QString s = QString::fromUtf16(text);
    EXPECT_FALSE(EncodeCp1250(s)) << s;
    EXPECT_GE(FirstNonCp1250(s), 0) << s;
  }
  EXPECT_EQ(FirstNonCp1250(u"Črnomelj 中"), 9);
  EXPECT_EQ(FirstNonCp1250(u"Črnomelj"), -1);
}

}  // namespace
}  // namespace tavorin
