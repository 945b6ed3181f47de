// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's bitmap font: the reader of .fon files and the faces the canvases measure with.

#include "chart/bitmap_font.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/raster_canvas.h"
#include "test_support.h"

#include "base/cp1250.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tavorin {
namespace {

// Reads the whole file that InstalledFontFile names. A file that is missing or can't be opened
// gives an empty array, which the damage tests assert against before damaging anything.
QByteArray InstalledFontBytes() {
  QFile file(InstalledFontFile());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parses the installed font once, on the first call, and keeps its strikes for the rest of the
// run. If the read is refused, the list is empty, so StrikeOfPoints returns null and each test
// that needs a strike stops at its ASSERT_NE.
const std::vector<FontStrike>& Strikes() {
  static const std::vector<FontStrike> strikes = [] {
    auto read = ReadFonFile(InstalledFontBytes());
    return read ? *read : std::vector<FontStrike>();
  }();
  return strikes;
}

// Linear search by point size: the first strike of that size wins, and null means no strike of
// that size was read.
const FontStrike* StrikeOfPoints(int points) {
  for (const FontStrike& strike : Strikes()) {
    if (strike.points == points) return &strike;
  }
  return nullptr;
}

TEST(InstalledFont, IsTheOneTheChartIsDrawnWith) {
  // The set-up installs fonts-wine; without it every text test below would be measuring
  // the outline font.
  const ChartFaces& faces = InstalledChartFaces();
  EXPECT_TRUE(faces.hasBitmapFont()) << faces.fallbackReason();
  // Exactly two strikes are expected: the 8- and 10-point ones that the parameterised cases below
  // look up.
  EXPECT_EQ(Strikes().size(), 2u);
}

// The expected cell height and ascent in pixels, and the first, last and default character bytes,
// of the strike of one point size.
struct StrikeCase {
  int points;
  int height, ascent;
  int firstChar, lastChar, defaultChar;
};

class StrikeMetrics : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(StrikeMetrics, AreThoseOfMsSansSerifForCodePage1250) {
  const StrikeCase& c = GetParam();
  const FontStrike* strike = StrikeOfPoints(c.points);
  ASSERT_NE(strike, nullptr);
  EXPECT_EQ(strike->height, c.height);
  EXPECT_EQ(strike->ascent, c.ascent);
  EXPECT_EQ(strike->firstChar, c.firstChar);
  EXPECT_EQ(strike->lastChar, c.lastChar);
  EXPECT_EQ(strike->defaultChar, c.defaultChar);
}

INSTANTIATE_TEST_SUITE_P(Sserifee, StrikeMetrics,
                         ::testing::Values(StrikeCase{8, 13, 11, 0x20, 0xFF, 0x80},
                                           StrikeCase{10, 16, 13, 0x20, 0xFF, 0x80}),
                         [](const auto& info) { return std::to_string(info.param.points) + "pt"; });

// One glyph's expected advance in pixels, at one point size, for one code-page byte.
struct WidthCase {
  int points;
  unsigned char byte;
  int width;
};

class GlyphWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(GlyphWidths, AreTheFontsAdvances) {
  const FontStrike* strike = StrikeOfPoints(GetParam().points);
  ASSERT_NE(strike, nullptr);
  EXPECT_EQ(strike->Width(GetParam().byte), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Sserifee, GlyphWidths,
                         ::testing::Values(WidthCase{8, '0', 6}, WidthCase{8, 'm', 8}, WidthCase{8, 'W', 11},
                                           WidthCase{8, 0xB0, 4},  // the degree sign
                                           WidthCase{8, ' ', 3}, WidthCase{10, 'L', 7}, WidthCase{10, 'j', 3},
                                           WidthCase{10, 'W', 13}, WidthCase{10, 0xE8, 7}),  // č
                         [](const auto& info) {
                           // The byte goes into the test name as a decimal number, so the
                           // degree-sign case is named "8pt_176".
                           return std::to_string(info.param.points) + "pt_" + std::to_string(info.param.byte);
                         });

TEST(GlyphBitmaps, StayInsideTheirCells) {
  for (const FontStrike& strike : Strikes()) {
    // Bit x of a row is pixel column x of the glyph, so any set bit at or beyond the glyph's width
    // is ink outside its cell.
    for (int byte = strike.firstChar; byte <= strike.lastChar; ++byte) {
      const std::uint32_t* rows = strike.Rows(static_cast<unsigned char>(byte));
      // With a width of 6, (1 << 6) - 1 is 0x3F, and its complement keeps bits 6 to 31 as the
      // outside of the cell.
      const std::uint32_t outside =
          ~((std::uint32_t{1} << strike.Width(static_cast<unsigned char>(byte))) - 1);
      for (int y = 0; y < strike.height; ++y) EXPECT_EQ(rows[y] & outside, 0u) << byte << " row " << y;
    }
  }
  // The one of "1" at 8 points: its stem is ink, its left column is not.
  const FontStrike* strike = StrikeOfPoints(8);
  ASSERT_NE(strike, nullptr);
  std::uint32_t columns = 0;
  // ORing every row gives the set of columns the glyph inks anywhere, with bit 0 as its leftmost
  // column.
  for (int y = 0; y < strike->height; ++y) columns |= strike->Rows('1')[y];
  EXPECT_NE(columns, 0u);
  EXPECT_EQ(columns & 1u, 0u);
}

TEST(Faces, ABytePastTheFontAndACharacterPastTheCodePageTakeTheDefaultCharacter) {
  const ChartFace& label = InstalledChartFaces()[ChartFont::Label];
  // The other widths are compared with this one, so they pass only if the face substitutes the
  // default glyph's advance.
  const std::int64_t euro = label.Width(u"€");  // byte 0x80, the default character
  EXPECT_EQ(label.Width(u"\x01"), euro);        // below the font's first character
  EXPECT_EQ(label.Width(u"中"), euro);          // no byte in code page 1250
  // ByteOf is the code-page mapping every width and glyph lookup of the face goes through; here it
  // shows the fallback byte and an ordinary mapped letter.
  EXPECT_EQ(label.ByteOf(QChar(u'中')), 0x80);
  EXPECT_EQ(label.ByteOf(QChar(u'č')), 0xE8);
}

struct BoldCase {
  // A caption text and its expected width in pixels once emboldened.
  const char16_t* text;
  std::int64_t width;
};

class CaptionWidths : public ::testing::TestWithParam<BoldCase> {};

TEST_P(CaptionWidths, AreTheEmboldenedAdvances) {
  // Each glyph of the 10-point strike one pixel wider, as GDI emboldens a bitmap font.
  const ChartFace& caption = InstalledChartFaces()[ChartFont::Caption];
  EXPECT_EQ(caption.Width(GetParam().text), GetParam().width);
  const FontStrike* strike = StrikeOfPoints(10);
  ASSERT_NE(strike, nullptr);
  std::int64_t plain = 0;
  // Sums the plain 10-point advances of each UTF-16 unit's byte; the emboldened width must add one
  // pixel per unit. For example "Ljubljana" has 9 units, so its 63 means plain advances totalling
  // 54, and the empty string stays 0.
  for (const QChar c : QStringView(GetParam().text)) plain += strike->Width(caption.ByteOf(c));
  EXPECT_EQ(caption.Width(GetParam().text), plain + QStringView(GetParam().text).size());
}

INSTANTIATE_TEST_SUITE_P(Sserifee, CaptionWidths,
                         ::testing::Values(BoldCase{u"Ljubljana", 63}, BoldCase{u"Črnomelj", 61},
                                           BoldCase{u"000000000000.", 100}, BoldCase{u"00000000000%", 101},
                                           BoldCase{u"", 0}));

TEST(Faces, BoldGlyphsAreDrawnTwiceOnePixelApart) {
  const FontStrike* strike = StrikeOfPoints(10);
  ASSERT_NE(strike, nullptr);
  QImage image = BlankChartImage(QSize(20, 20));
  RasterCanvas canvas(image);
  canvas.SetFont(ChartFont::Caption);
  // The glyph cell's top-left corner lands at (2, 1), which the loop below subtracts to get cell
  // coordinates gx and gy.
  canvas.TextOut({2, 1}, u"W");
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const int gx = x - 2, gy = y - 1;
      // 32 is the bit count of a row, so gx below it keeps the shift in range; the 20-pixel image
      // never reaches it.
      const bool inCell = gx >= 0 && gx < 32 && gy >= 0 && gy < strike->height;
      const std::uint32_t row = inCell ? strike->Rows('W')[gy] : 0;
      // A pixel is ink if the glyph has ink there or one column to its left, i.e. the glyph drawn
      // at its place and again one pixel right; gx > 0 keeps the shift from going negative.
      const bool ink = inCell && ((row >> gx & 1) || (gx > 0 && (row >> (gx - 1) & 1)));
      EXPECT_EQ(IsDark(image.pixel(x, y)), ink) << x << "," << y;
    }
  }
}

// The controls' font at 96 dpi draws each character of the chart font's 8-point strike
// pixel for pixel, with its advance: Windows' "MS Sans Serif" 8 points.
TEST(ControlsFont, HasTheGlyphsOfTheEightPointStrike) {
  const FontStrike* strike = StrikeOfPoints(8);
  ASSERT_NE(strike, nullptr);
  const QFont font = ControlsQFont(1);
  const QFontMetrics metrics(font);
  // The ascent must agree, because the glyph below is drawn with its baseline at the strike's
  // ascent, putting the top of the cell at row 0.
  EXPECT_EQ(metrics.ascent(), strike->ascent);
  QStringList differ;
  // Starts at 0x21 at the earliest, so the space, which has no ink to compare, is never checked.
  for (int byte = std::max(int(strike->firstChar), 0x21); byte <= strike->lastChar; ++byte) {
    const char raw = static_cast<char>(byte);
    // A single byte decoded through code page 1250 gives the character that Qt is asked to draw.
    const QString text = DecodeCp1250(QByteArrayView(&raw, 1));
    const auto b = static_cast<unsigned char>(byte);
    // Bytes the code page leaves undefined have no character to compare; a soft hyphen is
    // no glyph of a text, only of a line broken there.
    if (strike->GlyphIndex(b) == strike->defaultChar - strike->firstChar && byte != strike->defaultChar)
      continue;
    if (text.front().category() == QChar::Other_Format) continue;
    // One column wider than MaxGlyphWidth, so the inclusive x loop below stays inside the image.
    QImage drawn(MaxGlyphWidth + 1, strike->height, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
      QPainter painter(&drawn);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(0, strike->ascent, text);
    }
    // The advance must match before any pixel is compared. The loops stop at the first difference,
    // and any pixel that is not pure white counts as ink, so grey edges also count as a
    // difference.
    bool same = metrics.horizontalAdvance(text) == strike->Width(b);
    for (int y = 0; y < strike->height && same; ++y) {
      for (int x = 0; x <= MaxGlyphWidth && same; ++x) {
        same = (drawn.pixelColor(x, y) != Qt::white) == bool(strike->Rows(b)[y] >> x & 1u);
      }
    }
    // Differing characters are collected so that one failure lists all of them.
    if (!same) differ << text;
  }
  EXPECT_TRUE(differ.isEmpty()) << differ.join(u' ').toStdString();
}

TEST(Faces, WithoutTheFontFileTheOutlineFontStandsIn) {
  // A path with no file behind it: the faces must fall back to the outline font and say why.
  const ChartFaces faces(QStringLiteral("/nonexistent/sserifee.fon"));
  EXPECT_FALSE(faces.hasBitmapFont());
  EXPECT_FALSE(faces.fallbackReason().isEmpty());
  const ChartFace& label = faces[ChartFont::Label];
  EXPECT_GT(label.Width(u"150"), 0);
  EXPECT_GT(label.height, 0);
  // It still draws: glyphs inside the text's white cell box.
  QImage image = BlankChartImage(QSize(40, 20));
  // A red background sets the pixels the text drawing paints, pure black or pure white, apart from
  // those it leaves alone.
  image.fill(0xffff0000);
  // These faces are passed in explicitly, so the canvas draws with the fallback rather than the
  // installed font.
  RasterCanvas canvas(image, 1, faces);
  canvas.TextOut({2, 2}, u"150");
  int dark = 0, white = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      dark += image.pixel(x, y) == 0xff000000;
      white += image.pixel(x, y) == 0xffffffff;
    }
  }
  // More than five black pixels show glyphs were drawn; any white pixel shows the cell box was
  // painted.
  EXPECT_GT(dark, 5);
  EXPECT_GT(white, 0);
}

// ---- damaged files -------------------------------------------------------------------

struct DamageCase {
  const char* name;
  // Takes a copy of the good file's bytes and returns them damaged; each case works on its own
  // copy.
  QByteArray (*damage)(QByteArray bytes);
};

class DamagedFontFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFontFile, IsRefusedWithAReason) {
  const QByteArray bytes = InstalledFontBytes();
  ASSERT_FALSE(bytes.isEmpty());
  // The result tests false when the file is refused and then carries a non-empty reason.
  const auto read = ReadFonFile(GetParam().damage(bytes));
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.Reason().isEmpty());
}

// Writes a 16-bit little-endian word; 0x8008, for example, is stored as the bytes 0x08 then 0x80.
void PutWord(QByteArray& bytes, int at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// Reads a 16-bit little-endian word as an unsigned value from 0 to 65535.
int Word(const QByteArray& bytes, int at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

int NeHeader(const QByteArray& bytes) { return Word(bytes, 0x3C); }
// The word at 0x3C of the DOS header is the NE header's offset, and the word 0x24 into the NE
// header is the resource table's offset relative to that header.
int ResourceTable(const QByteArray& bytes) { return NeHeader(bytes) + Word(bytes, NeHeader(bytes) + 0x24); }

// The type entry of RT_FONT in the resource table, and the first font it names.
int FontType(const QByteArray& bytes) {
  // The table opens with its alignment-shift word, so type entries start two bytes in. Each type
  // entry is 8 bytes, followed by as many 12-byte resource entries as its second word counts; a
  // type with 3 resources is skipped by 8 + 36 = 44 bytes.
  int at = ResourceTable(bytes) + 2;
  while (Word(bytes, at) != 0x8008) at += 8 + 12 * Word(bytes, at + 2);
  return at;
}
int FirstFont(const QByteArray& bytes) {
  // The first resource entry follows its 8-byte type entry. Its first word is the data offset in
  // units of 1 << shift, so an offset word of 0x20 with a shift of 4 gives byte 0x200.
  return Word(bytes, FontType(bytes) + 8) << Word(bytes, ResourceTable(bytes));
}

// The file with a resource table of its own at its end: `count` fonts, each the first font
// of the file, made `height` rows tall with glyphs 0 wide where `height` is given.
QByteArray WithStrikes(QByteArray b, int count, int height = 0) {
  const int ne = NeHeader(b), shift = Word(b, ResourceTable(b));
  const int font = FirstFont(b), entry = FontType(b) + 8;
  if (height > 0) {
    // Bytes 95 and 96 of a font hold its first and last character, so 0x20 to 0xFF gives 224 glyph
    // entries of 6 bytes each from byte 148. Setting each entry's leading width word to 0 leaves
    // no row bits to hold.
    PutWord(b, font + 88, unsigned(height));
    const int glyphs =
        static_cast<unsigned char>(b[font + 96]) - static_cast<unsigned char>(b[font + 95]) + 1;
    for (int i = 0; i < glyphs; ++i) PutWord(b, font + 148 + 6 * i, 0);
  }
  // The new table goes at the current end of the file, and its offset relative to the NE header
  // replaces the old one, so the reader sees only the new table.
  const int table = static_cast<int>(b.size());
  // Holds the shift word, one 8-byte type entry whose last four bytes stay zero, count 12-byte
  // resource entries and a closing zero word; a count of 2 makes 2 + 8 + 24 + 2 = 36 bytes.
  QByteArray added(2 + 8 + 12 * count + 2, '\0');
  PutWord(added, 0, unsigned(shift));
  PutWord(added, 2, 0x8008);
  PutWord(added, 4, unsigned(count));
  // Every entry is a copy of the first font's entry. Because the shift is copied too, each entry
  // points at the same font data.
  for (int i = 0; i < count; ++i) added.replace(10 + 12 * i, 12, b.mid(entry, 12));
  b += added;
  PutWord(b, ne + 0x24, unsigned(table - ne));
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFontFile,
    ::testing::Values(
        DamageCase{"Empty", [](QByteArray) { return QByteArray(); }},
        DamageCase{"NotAnExecutable", [](QByteArray b) { return b.replace(0, 2, "XY"); }},
        DamageCase{"NoNeHeader", [](QByteArray b) { return b.left(NeHeader(b) + 1); }},
        DamageCase{"NeHeaderPastTheEnd",
                   [](QByteArray b) {
                     // An NE header offset far past the end of the file.
                     PutWord(b, 0x3C, 0xFFF0);
                     return b;
                   }},
        DamageCase{"CutInTheResourceTable", [](QByteArray b) { return b.left(FontType(b) + 12); }},
        DamageCase{"CutInTheFirstFont", [](QByteArray b) { return b.left(FirstFont(b) + 200); }},
        DamageCase{"NoFontResources",
                   [](QByteArray b) {
                     // Retypes the font type entry, so the table names no font resource at all.
                     PutWord(b, FontType(b), 0x8009);
                     return b;
                   }},
        DamageCase{"AnotherVersion",
                   [](QByteArray b) {
                     // The font's first word is its version; this puts a version there that the
                     // reader must refuse.
                     PutWord(b, FirstFont(b), 0x0100);
                     return b;
                   }},
        DamageCase{"LastCharBeforeFirst",
                   [](QByteArray b) {
                     // Puts a last character of 0x10 below the font's first character.
                     b[FirstFont(b) + 96] = 0x10;
                     return b;
                   }},
        DamageCase{"GlyphPastTheFont",
                   [](QByteArray b) {
                     PutWord(b, FirstFont(b) + 148 + 4, 0x7FFF);  // high word of the first glyph's offset
                     return b;
                   }},
        DamageCase{"GlyphTooWide",
                   [](QByteArray b) {
                     // Gives the first glyph a width of 40, more than the 32 bits of a row.
                     PutWord(b, FirstFont(b) + 148, 40);
                     return b;
                   }},
        DamageCase{"CellsTooTall", [](QByteArray b) { return WithStrikes(b, 1, MaxGlyphHeight + 1); }},
        DamageCase{"TooManyStrikes", [](QByteArray b) { return WithStrikes(b, MaxFontStrikes + 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFontFile, AsManyStrikesAsAllowedAreRead) {
  const auto read = ReadFonFile(WithStrikes(InstalledFontBytes(), MaxFontStrikes));
  ASSERT_TRUE(read) << read.Reason().toStdString();
  // Exactly MaxFontStrikes is still accepted, so that limit is inclusive.
  EXPECT_EQ(read->size(), std::size_t(MaxFontStrikes));
}

#ifndef Q_OS_WIN
// ---- what may stand in the font's place ---------------------------------------------------

struct PlaceCase {
  const char* name;
  QString (*make)(const QString& folder);  // the path read
  // The exact refusal text expected from ReadChartFontFile for that path.
  const char* reason;
};

class InTheFontsPlace : public ::testing::TestWithParam<PlaceCase> {};

// Refused within a second and a few MB, in a child process whose memory is measured.
TEST_P(InTheFontsPlace, IsRefusedQuicklyInLittleMemory) {
  QTemporaryDir folder;
  const QString path = GetParam().make(folder.path());
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  // The read runs in a forked child, so its peak resident size, which getrusage reports in
  // kilobytes on Linux, isn't inflated by the parent's earlier tests.
  const pid_t child = fork();
  if (child == 0) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const ChartFontFile read = ReadChartFontFile(path);
    getrusage(RUSAGE_SELF, &after);
    // The child's report is the growth of its peak in kB, a space, then "read" or the refusal
    // reason.
    const QByteArray report = QByteArray::number(qlonglong(after.ru_maxrss - before.ru_maxrss)) + ' ' +
                              (read ? QByteArray("read") : read.Reason().toUtf8());
    (void)!write(pipe[1], report.constData(), std::size_t(report.size()));
    // _exit ends the child without running the exit handlers it inherited from the test process.
    _exit(0);
  }
  // The parent drops its copy of the write end, so read returns 0 once the child has written and
  // exited.
  close(pipe[1]);
  QElapsedTimer timer;
  timer.start();
  QByteArray report;
  char buffer[512];
  for (ssize_t count; (count = read(pipe[0], buffer, sizeof buffer)) > 0;) report.append(buffer, count);
  close(pipe[0]);
  waitpid(child, nullptr, 0);
  // The timer covers the parent's wait until the child closes the pipe, which is at most one
  // second for a refusal.
  EXPECT_LT(timer.elapsed(), 1000);
  const qsizetype space = report.indexOf(' ');
  ASSERT_GT(space, 0) << report.toStdString();
  // The peak may rise by less than 8 MB.
  EXPECT_LT(report.left(space).toLongLong(), 8 * 1024) << "kB more at the peak";
  EXPECT_EQ(QString::fromUtf8(report.mid(space + 1)), QString::fromUtf8(GetParam().reason));
}

QString WrittenFont(const QString& folder, const QByteArray& bytes) {
  QFile file(folder + QStringLiteral("/sserifee.fon"));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  // Returns the written file's path for the reader to open.
  return file.fileName();
}

INSTANTIATE_TEST_SUITE_P(Cases, InTheFontsPlace,
                         ::testing::Values(
                             // 40 strikes of 0-wide glyphs 65 535 rows tall: 2.7 GB read as it stood.
                             PlaceCase{"ABomb",
                                       [](const QString& folder) {
                                         return WrittenFont(folder,
                                                            WithStrikes(InstalledFontBytes(), 40, 65535));
                                       },
                                       "mere vira pisave se ne ujemajo"},
                             PlaceCase{"AFileOfAGigabyte",
                                       [](const QString& folder) {
                                         const QString path = WrittenFont(folder, InstalledFontBytes());
                                         QFile(path).resize(qint64{1} << 30);  // sparse: no disk taken
                                         return path;
                                       },
                                       "datoteka pisave je večja od 1 MB"},
                             PlaceCase{"DevZero", [](const QString&) { return QStringLiteral("/dev/zero"); },
                                       "to je naprava, ne navadna datoteka"},
                             PlaceCase{"APipe",
                                       [](const QString& folder) {
                                         const QString path = folder + QStringLiteral("/sserifee.fon");
                                         // A named pipe with no writer: opening it to read would
                                         // wait for one, so the one-second bound holds only if the
                                         // path is refused before it is read.
                                         mkfifo(QFile::encodeName(path).constData(), 0600);
                                         return path;
                                       },
                                       "to je cev, ne navadna datoteka"}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace tavorin
