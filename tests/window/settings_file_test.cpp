// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file read and written by the program itself, against QSettings' own IniFormat:
// what QSettings wrote reads back, what the program writes QSettings reads, byte for byte
// the same text; a hostile file gives what QSettings would give, or less, and never waits.

#include "window/settings_file.h"
#include "test_support.h"
#include "window/recent_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tavorin {
namespace {

using namespace Qt::StringLiterals;

// The key the list is kept under in the [General] section. It is held as UTF-16, so it passes as a
// QStringView to IniGeneralList and WithIniGeneralList, and becomes a QString for QSettings
// through toString().
constexpr char16_t kKey[] = u"nedavne";

// Gives the file's whole bytes, or an empty array when the file cannot be opened. A missing file
// then compares as empty text instead of failing here.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One list of paths and the name of its row. The lambda at the end of INSTANTIATE_TEST_SUITE_P
// makes `name` the test's name, so each name has to be a valid identifier.
struct ListCase {
  const char* name;
  QStringList list;
};

// Each row gets its own temporary folder through m_dir, so the qt.ini and ours.ini of one list
// never meet another row's files.
class SettingsList : public ::testing::TestWithParam<ListCase> {
 protected:
  QTemporaryDir m_dir;
  QString Ini(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

// Three ways round for one list. QSettings writes it, and IniGeneralList must read the same list
// back. WithIniGeneralList, starting from empty text, must produce exactly the bytes QSettings
// wrote, so its escaping and quoting match byte for byte. Finally QSettings must read that text
// back as the list.
TEST_P(SettingsList, WrittenAsQSettingsWritesAndReadsBothWays) {
  const QStringList& list = GetParam().list;
  {
    // The QSettings sits in a block of its own, so its destructor writes the file before Read
    // takes the bytes.
    QSettings settings(Ini("qt.ini"), QSettings::IniFormat);
    settings.setValue(QStringView(kKey).toString(), list);
  }
  const QByteArray written = Read(Ini("qt.ini"));
  EXPECT_EQ(IniGeneralList(written, kKey), list) << written.toStdString();
  // `{}` is empty text: both the section header and the key's line have to be made from nothing.
  const QByteArray ours = WithIniGeneralList({}, kKey, list);
  EXPECT_EQ(ours, written);
  // Written under a name QSettings has not read in this process, so the check below parses these
  // bytes and not a kept copy.
  WriteTestFile(Ini("ours.ini"), ours);
  EXPECT_EQ(
      QSettings(Ini("ours.ini"), QSettings::IniFormat).value(QStringView(kKey).toString()).toStringList(),
      list);
}

// The lists probe what the format escapes: commas and semicolons, quotes, backslashes, letters
// outside ASCII and outside the Basic Multilingual Plane, blanks at either end, control
// characters, a leading '@' as QSettings uses for typed values, and an empty path among others. In
// HexDigitAfterAnEscape the literals are split because a C++ \x escape takes every following hex
// digit. The written text has to keep the digit that follows an escaped character out of that
// escape, or the round trip fails.
INSTANTIATE_TEST_SUITE_P(
    Paths, SettingsList,
    ::testing::Values(
        ListCase{"Empty", {}}, ListCase{"One", {u"/home/učenec/Ljubljana.tvr"_s}},
        ListCase{"Eight",
                 {u"/a/1.tvr"_s, u"/a/2.tvr"_s, u"/a/3.tvr"_s, u"/a/4.tvr"_s, u"/a/5.tvr"_s, u"/a/6.tvr"_s,
                  u"/a/7.tvr"_s, u"/a/8.tvr"_s}},
        ListCase{"CommasAndSemicolons", {u"/razred/a, b.tvr"_s, u"/x;y=z.tvr"_s, u","_s}},
        ListCase{"Quotes", {u"/\"Koper\".tvr"_s, u"\"/q\""_s}},
        ListCase{"Backslashes",
                 {uR"(C:\Users\Ana\Bled.tvr)"_s, u"\\\\strežnik\\razred\\x.tvr"_s, u"/konec\\"_s}},
        ListCase{"NonAscii", {u"/škofja loka/čžš ČŽŠ đ ß.tvr"_s, u"/日本/地図.tvr"_s, u"/\U0001F30D.tvr"_s}},
        ListCase{"Blanks", {u" /začetek.tvr"_s, u"/konec.tvr "_s, u"/dva  presledka.tvr"_s, u"/\ttab.tvr"_s}},
        ListCase{"ControlCharacters",
                 {u"/vrstica\nnova.tvr"_s, u"/cr\r.tvr"_s, u"/\x01\x1f.tvr"_s, u"/\x7f.tvr"_s}},
        ListCase{"HexDigitAfterAnEscape",
                 {u"/\x01"
                  "abc.tvr"_s,
                  u"/\x1f"
                  "9.tvr"_s}},
        ListCase{"AtSign", {u"@doma.tvr"_s, u"@@dve.tvr"_s, u"@Invalid()"_s, u"/a@b.tvr"_s}},
        ListCase{"EmptyAmongOthers", {u"/a.tvr"_s, QString(), u"/b.tvr"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from a file QSettings made: the list, a value holding a comma, a size and a quoted string
// in a group, and a key in a group named General. Replacing only the list must leave QSettings
// reading every other value as it did before.
TEST(SettingsFile, OtherKeysAndSectionsStayAsQSettingsReadsThem) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"tavorin.ini"_s);
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(u"nedavne"_s, QStringList{u"/star.tvr"_s, u"/drug.tvr"_s});
    settings.setValue(u"jezik"_s, u"sl, en"_s);
    settings.setValue(u"okno/velikost"_s, QSize(640, 480));
    settings.setValue(u"okno/ime"_s, u"Tavorin \"glavno\""_s);
    settings.setValue(u"General/x"_s, 3);  // a group named as the section of no group
  }
  // WithIniGeneralList takes the old text and returns the new text without writing anything
  // itself, hence WriteTestFile.
  const QByteArray changed = WithIniGeneralList(Read(path), kKey, {u"/nov.tvr"_s});
  WriteTestFile(path, changed);
  QSettings settings(path, QSettings::IniFormat);
  EXPECT_EQ(settings.value(u"nedavne"_s).toStringList(), QStringList{u"/nov.tvr"_s});
  EXPECT_EQ(settings.value(u"jezik"_s).toString(), u"sl, en"_s);
  EXPECT_EQ(settings.value(u"okno/velikost"_s).toSize(), QSize(640, 480));
  EXPECT_EQ(settings.value(u"okno/ime"_s).toString(), u"Tavorin \"glavno\""_s);
  EXPECT_EQ(settings.value(u"General/x"_s).toInt(), 3);
  // Five keys: the list, jezik, the two under okno, and General/x. A sixth would mean a key was
  // added; fewer, that one was lost.
  EXPECT_EQ(settings.allKeys().size(), 5);
  // The key's name appears once in the whole text, so the old line was replaced rather than kept
  // beside a new one.
  EXPECT_EQ(changed.count("nedavne"), 1);
}

// INI text a hand, another program or an attacker may leave: read as QSettings reads it.
struct HostileCase {
  const char* name;
  QByteArray ini;
};

// No state of its own: each row makes its own folder inside the test.
class HostileSettings : public ::testing::TestWithParam<HostileCase> {};

// QSettings itself is the reference. Whatever list it makes of the hostile text, an empty one
// included, is what IniGeneralList has to return.
TEST_P(HostileSettings, ReadsAsQSettingsReads) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"tavorin.ini"_s);
  WriteTestFile(path, GetParam().ini);
  // What QVariant::toStringList makes of the value is the reference, including an empty list when
  // the key is absent or holds another type.
  const QStringList qt = QSettings(path, QSettings::IniFormat).value(u"nedavne"_s).toStringList();
  EXPECT_EQ(IniGeneralList(GetParam().ini, kKey), qt);
  // Written over, it reads back as written, whatever it held.
  const QByteArray changed = WithIniGeneralList(GetParam().ini, kKey, {u"/nov.tvr"_s});
  EXPECT_EQ(IniGeneralList(changed, kKey), QStringList{u"/nov.tvr"_s});
  // Another name: QSettings keeps what it read of a file of the same size and time.
  const QString other = dir.filePath(u"spremenjena.ini"_s);
  WriteTestFile(other, changed);
  EXPECT_EQ(QSettings(other, QSettings::IniFormat).value(u"nedavne"_s).toStringList(),
            QStringList{u"/nov.tvr"_s});
}

// Each text tries one corner of the reader: a key before any section; another section; the
// spelling QSettings gives a group named General; [General] twice in two cases; comments; CRLF
// with a byte-order mark; blanks; quotes unclosed or in mid-value; a joined line; escapes; a key
// escaped or in capitals; no '='; an empty or typed '@' value; invalid UTF-8; a NUL; a final
// backslash; vertical tabs and form feeds. NulBytes gives its length, 27, so the NUL is kept: 9
// header bytes, a newline, 8 for "nedavne=", "/a", the NUL, "b.tvr" and the last newline.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileSettings,
    ::testing::Values(
        HostileCase{"Nothing", ""}, HostileCase{"NoSection", "nedavne=/a.tvr, /b.tvr\n"},
        HostileCase{"AnotherSection", "[drugo]\nnedavne=/a.tvr\n"},
        HostileCase{"PercentGeneral", "[%General]\nnedavne=/a.tvr\n"},
        HostileCase{"GeneralTwice",
                    "[General]\nnedavne=/a.tvr\n[x]\ny=1\n[general]\nnedavne=/b.tvr, /c.tvr\n"},
        HostileCase{"Comments", "; opomba\n[General]\n;nedavne=/x.tvr\nnedavne=/a.tvr;/b.tvr\n"},
        HostileCase{"CrLfAndBom", "\xef\xbb\xbf[General]\r\nnedavne=/a.tvr, /b.tvr\r\n"},
        HostileCase{"Blanks", "  [General]  \n   nedavne   =   /a.tvr  ,  /b.tvr   \n"},
        HostileCase{"QuoteNeverClosed", "[General]\nnedavne=\"/a.tvr, /b.tvr\nx=1\n"},
        HostileCase{"QuotesInTheMiddle", "[General]\nnedavne=/a\"b, c\"d.tvr, \"e\" f\n"},
        HostileCase{"LineJoined", "[General]\nnedavne=/a.tvr, \\\n /b.tvr\n"},
        HostileCase{"Escapes", "[General]\nnedavne=\\x41\\101\\q\\x\\0, \\u00e9\\\"\n"},
        HostileCase{"HexBeyond16Bits", "[General]\nnedavne=/\\x1234567\n"},
        HostileCase{"EscapedKey", "[General]\nned%61vne=/a.tvr\n"},
        HostileCase{"KeyInCapitals", "[General]\nNEDAVNE=/a.tvr\n"},
        HostileCase{"NoEquals", "[General]\nnedavne\n/a.tvr\n"},
        HostileCase{"EmptyValue", "[General]\nnedavne=\n"},
        HostileCase{"Invalid", "[General]\nnedavne=@Invalid()\n"},
        HostileCase{"OtherTypes",
                    "[General]\nnedavne=@Rect(1 2 3 4), @ByteArray(/b.tvr), @String(/c.tvr), @@d\n"},
        HostileCase{"OneOfAnotherType", "[General]\nnedavne=@Size(1 2)\n"},
        HostileCase{"UnclosedSection", "[General\nnedavne=/a.tvr\n"},
        HostileCase{"InvalidUtf8", "[General]\nnedavne=/\xff\xfe\xc3.tvr, /\xe2\x82.tvr\n"},
        HostileCase{"NulBytes", QByteArray("[General]\nnedavne=/a\0b.tvr\n", 27)},
        HostileCase{"TrailingBackslash", "[General]\nnedavne=/a.tvr\\"},
        HostileCase{"VerticalTabAndFormFeed",
                    "[x]\n\v[General]\n\fnedavne=/a.tvr\n[General]\n\vnedavne\f=\v/b\f\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Random INI-like text from the characters that mean something to the format.
TEST(SettingsFile, RandomTextReadsAndIsWrittenOverAsWithQSettings) {
  QTemporaryDir dir;
  // A fixed seed gives the same 2000 texts on every run, so a failing round can be found again.
  // Each assertion also prints its text in hex.
  QRandomGenerator random(28);
  // Pieces the INI reader treats specially: section headers, both line ends, the key and '=', list
  // separators, quotes, backslashes (including a hex escape cut short), the comment sign, blanks,
  // '@' prefixes, a letter outside ASCII, a byte invalid in UTF-8, '%' alone and in an escape, a
  // stray ']', a vertical tab and a form feed.
  static constexpr const char* kPieces[] = {
      "[General]", "[x]",        "\n",  "\r\n", "nedavne", "=",      ",",  ", ",     "\"",
      "\\",        "\\x4",       "\\0", "\\n",  ";",       " ",      "\t", "/a.tvr", "@",
      "@@",        "@Invalid()", "é",   "\xff", "%",       "%U0041", "]",  "\v",     "\f"};
  for (int round = 0; round < 2000; ++round) {
    // Every text opens with the section and the key, so the pieces start inside the list's value.
    // They may end it there, or start new keys or sections.
    QByteArray ini = "[General]\nnedavne=";
    // bounded(1, 60) gives 1 to 59 pieces; bounded(n) below gives an index from 0 to n − 1.
    const int pieces = random.bounded(1, 60);
    for (int i = 0; i < pieces; ++i) ini += kPieces[random.bounded(int(std::size(kPieces)))];
    const QString path = dir.filePath(QStringLiteral("%1.ini").arg(round));  // never one QSettings has seen
    WriteTestFile(path, ini);
    const QSettings before(path, QSettings::IniFormat);
    // ASSERT rather than EXPECT: the first round that differs ends the test with its own text
    // printed, instead of up to 2000 reports.
    ASSERT_EQ(IniGeneralList(ini, kKey), before.value(u"nedavne"_s).toStringList())
        << ini.toHex(' ').toStdString();
    // Written over: the list as written, every other key as it was.
    const QString changed = dir.filePath(QStringLiteral("%1-nova.ini").arg(round));
    // The changed text goes to a second new file, so the QSettings below reads these bytes and not
    // a copy kept from the first file.
    WriteTestFile(changed, WithIniGeneralList(ini, kKey, {u"/nov.tvr"_s}));
    const QSettings after(changed, QSettings::IniFormat);
    ASSERT_EQ(after.value(u"nedavne"_s).toStringList(), QStringList{u"/nov.tvr"_s})
        << ini.toHex(' ').toStdString();
    // Every key QSettings found before must read the same after, apart from the list itself under
    // any of its spellings.
    for (const QString& key : before.allKeys()) {
      // "nedavne/" and "/nedavne" are the list to QSettings' value().
      if (key.split(u'/', Qt::SkipEmptyParts).join(u'/') != u"nedavne")
        ASSERT_EQ(after.value(key), before.value(key)) << ini.toHex(' ').toStdString();
    }
  }
}

// A FIFO that nobody writes, /dev/zero (which never ends) and a folder must each be refused, all
// three within a second. A reader that opens the FIFO and waits, or reads the device to its end,
// fails here instead of hanging.
TEST(SettingsFile, ReadsOnlyARegularFileAndNoMoreThanItsBound) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(u"cev"_s);
  // Mode 0600, and no other end is ever opened, so a blocking open for reading would wait for
  // ever.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(ReadSettingsFile(fifo));
  EXPECT_FALSE(ReadSettingsFile(u"/dev/zero"_s));
  EXPECT_FALSE(ReadSettingsFile(dir.path()));
  EXPECT_LT(timer.elapsed(), 1000);
  // A missing file is no error: the result holds an empty array.
  EXPECT_EQ(ReadSettingsFile(dir.filePath(u"ni.ini"_s)), QByteArray());

  // Longer than the bound: its whole lines within it.
  const QString big = dir.filePath(u"velika.ini"_s);
  // After the list come lines of 103 bytes ("x=", 100 'y', a newline) until the text passes
  // MaxSettingsFileSize.
  QByteArray bytes = "[General]\nnedavne=/a.tvr\n";
  while (bytes.size() <= MaxSettingsFileSize) bytes += "x=" + QByteArray(100, 'y') + '\n';
  WriteTestFile(big, bytes);
  // The read is cut at the bound to whole lines: at most the bound, and within 110 bytes of it,
  // since the part of the bound left unread is shorter than one 103-byte line. It ends in a
  // newline, is a prefix of the file, and the list in its first lines still reads through
  // RecentFiles.
  const Expected<QByteArray> read = ReadSettingsFile(big);
  ASSERT_TRUE(read);
  EXPECT_LE(read->size(), MaxSettingsFileSize);
  EXPECT_GT(read->size(), MaxSettingsFileSize - 110);
  EXPECT_TRUE(read->endsWith('\n'));
  EXPECT_TRUE(bytes.startsWith(*read));
  EXPECT_EQ(RecentFiles(big).Files(), QStringList{u"/a.tvr"_s});
}

// The folders above the settings file do not exist yet, so the first Add has to make them. The
// second Add puts its path first.
TEST(SettingsFile, TheRecentListMakesItsFolderAndKeepsTheRest) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"nova/mapa/tavorin.ini"_s);
  RecentFiles recent(path);
  ASSERT_TRUE(recent.Add(u"/razred/a.tvr"_s));
  ASSERT_TRUE(recent.Add(u"/razred/b.tvr"_s));
  EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(u"nedavne"_s).toStringList(),
            (QStringList{u"/razred/b.tvr"_s, u"/razred/a.tvr"_s}));
  {
    // QSettings writes another key between the window's writes. The Remove after it has to edit
    // the file as it now is, so that key survives.
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(u"drugo/kljuc"_s, 7);
  }
  ASSERT_TRUE(recent.Remove(u"/razred/b.tvr"_s));
  const QSettings settings(path, QSettings::IniFormat);
  EXPECT_EQ(settings.value(u"nedavne"_s).toStringList(), QStringList{u"/razred/a.tvr"_s});
  EXPECT_EQ(settings.value(u"drugo/kljuc"_s).toInt(), 7);
  // Removing the last path leaves an empty list, read that way by both RecentFiles and QSettings.
  ASSERT_TRUE(recent.Remove(u"/razred/a.tvr"_s));
  EXPECT_TRUE(recent.Files().isEmpty());
  EXPECT_TRUE(QSettings(path, QSettings::IniFormat).value(u"nedavne"_s).toStringList().isEmpty());
}

// Where QSettings would have kept the file: the program's list goes on in it.
TEST(SettingsFile, WhereQSettingsKeepsIt) {
  // XDG_CONFIG_HOME points at a temporary folder, so both QSettings and UserSettingsFile place the
  // file under it and not among the user's own settings.
  QTemporaryDir dir;
  // `had` tells an unset variable from an empty one. At the end the first is restored by unsetting
  // the variable, the second by setting it back.
  const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
  // IniFormat and UserScope, with organisation and application both "tavorin": the path QSettings
  // itself would use, which the next check spells out as <folder>/tavorin/tavorin.ini.
  const QString expected =
      QSettings(QSettings::IniFormat, QSettings::UserScope, u"tavorin"_s, u"tavorin"_s).fileName();
  EXPECT_EQ(UserSettingsFile(), expected);
  EXPECT_EQ(expected, dir.filePath(u"tavorin/tavorin.ini"_s));
  had ? qputenv("XDG_CONFIG_HOME", saved) : qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tavorin
