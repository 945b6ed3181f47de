// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/cp1250.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

// Texts in failure messages as text.
QT_BEGIN_NAMESPACE
static std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tavorin {
namespace {

TEST(Cp1250, EveryByteHasACharacterOfItsOwnAndComesBack) {
  QByteArray all(256, Qt::Uninitialized);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  const QString text = DecodeCp1250(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(std::set<char16_t>(text.utf16(), text.utf16() + 256).size(), 256u);
  EXPECT_EQ(EncodeCp1250(text), all);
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
