// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/bitmap_font.h"

namespace tavorin {

namespace {

// Resource entries of this type are read as font strikes; entries of any other type are skipped.
constexpr int kFontResource = 0x8008;  // RT_FONT with the integer-id bit

// Little-endian fields of a file that may be cut short anywhere.
class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

  // Byte, Word and Dword do not check bounds themselves, so every read must first be covered by a
  // Has check for its whole range.
  bool Has(qint64 offset, qint64 size) const {
    return offset >= 0 && size >= 0 && offset + size <= m_bytes.size();
  }
  unsigned Byte(qint64 offset) const { return static_cast<unsigned char>(m_bytes[offset]); }
  // Two bytes, low byte first: the bytes 0x34 then 0x12 give 0x1234.
  unsigned Word(qint64 offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
  std::uint32_t Dword(qint64 offset) const { return Word(offset) | std::uint32_t{Word(offset + 2)} << 16; }

 private:
  QByteArrayView m_bytes;
};

// Reads one FNT resource at base, size bytes long: first its header metrics, then each glyph's
// column bitmap turned into row masks.
Expected<FontStrike> ReadFnt(const Reader& file, qint64 base, qint64 size) {
  const auto fail = [](const char16_t* why) { return Error{QString::fromUtf16(why)}; };
  constexpr qint64 kHeader2 = 118, kHeader3 = 148;
  // The version-2 header is the shorter one, so no valid resource is smaller than it.
  if (size < kHeader2 || !file.Has(base, size)) return fail(u"vir pisave je prekratek");
  const unsigned version = file.Word(base);
  if (version != 0x200 && version != 0x300) return fail(u"vir pisave ni v obliki FNT 2.0 ali 3.0");
  if (file.Word(base + 66) & 1) return fail(u"vir pisave je vektorska pisava");
  FontStrike strike;
  strike.points = static_cast<int>(file.Word(base + 68));
  strike.ascent = static_cast<int>(file.Word(base + 74));
  strike.height = static_cast<int>(file.Word(base + 88));
  strike.firstChar = static_cast<unsigned char>(file.Byte(base + 95));
  strike.lastChar = static_cast<unsigned char>(file.Byte(base + 96));
  // The file stores the default character as an offset from firstChar.
  strike.defaultChar = static_cast<unsigned char>(strike.firstChar + file.Byte(base + 97));
  // These keep GlyphIndex inside widths and make the row array height entries per glyph, so Rows
  // never reads past the end.
  if (strike.lastChar < strike.firstChar || strike.defaultChar < strike.firstChar ||
      strike.defaultChar > strike.lastChar || strike.height <= 0 || strike.ascent > strike.height ||
      strike.height > MaxGlyphHeight) {
    return fail(u"mere vira pisave se ne ujemajo");
  }
  // The character table: a width and an offset of its column-major bitmap per glyph.
  const bool v3 = version == 0x300;
  // The version-3 header is longer, and its table entries carry a 32-bit bitmap offset, which
  // makes each entry 6 bytes instead of 4.
  const qint64 table = base + (v3 ? kHeader3 : kHeader2), entry = v3 ? 6 : 4;
  // For example, firstChar 32 and lastChar 255 give 224 glyphs.
  const int count = strike.lastChar - strike.firstChar + 1;
  if (table + entry * count > base + size) return fail(u"tabela znakov pisave je prekratka");
  strike.widths.resize(static_cast<std::size_t>(count));
  strike.rows.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(strike.height), 0);
  for (int i = 0; i < count; ++i) {
    const qint64 at = table + i * entry;
    const int width = static_cast<int>(file.Word(at));
    const qint64 bits = base + (v3 ? file.Dword(at + 2) : file.Word(at + 2));
    // Bytes per row of the glyph: a width of 10 takes 2 columns, and a width of 0 takes none.
    const int columns = (width + 7) / 8;
    // A row mask has 32 bits, so this limit leaves one bit for the emboldened copy one pixel to
    // the right.
    if (width > MaxGlyphWidth) return fail(u"znak pisave je preširok");
    // The glyph's columns × height bytes must lie inside this resource.
    if (bits < base || bits + qint64{columns} * strike.height > base + size) {
      return fail(u"znak pisave leži zunaj datoteke");
    }
    strike.widths[static_cast<std::size_t>(i)] = width;
    std::uint32_t* rows =
        strike.rows.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(strike.height);
    // Eight columns a byte, leftmost in the high bit, one byte per row, column by column.
    for (int column = 0; column < columns; ++column) {
      for (int y = 0; y < strike.height; ++y) {
        const unsigned byte = file.Byte(bits + qint64{column} * strike.height + y);
        for (int bit = 0; bit < 8 && column * 8 + bit < width; ++bit) {
          // Column 1, bit 2 is pixel x = 10, so it sets bit 10 of that row's mask.
          if (byte & (0x80u >> bit)) rows[y] |= std::uint32_t{1} << (column * 8 + bit);
        }
      }
    }
  }
  return strike;
}

}  // namespace

Expected<std::vector<FontStrike>> ReadFonFile(QByteArrayView bytes) {
  const Reader file(bytes);
  const auto fail = [](const char16_t* why) { return Error{QString::fromUtf16(why)}; };
  // The header must be at least 0x40 bytes so that the word at 0x3C, the offset of the NE header,
  // can be read.
  if (!file.Has(0, 0x40) || file.Word(0) != 0x5A4D) return fail(u"to ni datoteka pisave za Windows");
  const qint64 ne = file.Dword(0x3C);
  if (!file.Has(ne, 0x40) || file.Word(ne) != 0x454E)
    return fail(u"to ni 16-bitna datoteka pisave za Windows");
  // Resource table: an alignment shift, then per type its id, count and that many entries.
  qint64 at = ne + file.Word(ne + 0x24);
  if (!file.Has(at, 2)) return fail(u"tabela virov je prekratka");
  const unsigned shift = file.Word(at);
  // Offsets and lengths are 16-bit words shifted left by this value, so a shift of at most 16
  // keeps them well inside qint64.
  if (shift > 16) return fail(u"tabela virov je poškodovana");
  at += 2;
  std::vector<FontStrike> strikes;
  for (;;) {
    if (!file.Has(at, 2)) return fail(u"tabela virov je prekratka");
    const unsigned type = file.Word(at);
    // A type of 0 ends the table.
    if (type == 0) break;
    if (!file.Has(at, 8)) return fail(u"tabela virov je prekratka");
    const unsigned count = file.Word(at + 2);
    at += 8;
    // All of the type's 12-byte entries are checked at once; non-font entries are then stepped
    // over by the loop's at += 12.
    if (!file.Has(at, qint64{count} * 12)) return fail(u"tabela virov je prekratka");
    for (unsigned i = 0; i < count; ++i, at += 12) {
      if (type != kFontResource) continue;
      // This caps what one file can make the reader allocate.
      if (strikes.size() >= std::size_t{MaxFontStrikes}) return fail(u"datoteka ima preveč velikosti pisave");
      // With a shift of 4, a word of 0x20 gives byte 512.
      const qint64 offset = qint64{file.Word(at)} << shift, length = qint64{file.Word(at + 2)} << shift;
      // The length is cut to what the file still holds; an offset at or past the end leaves too
      // little, and ReadFnt rejects it.
      Expected<FontStrike> strike = ReadFnt(file, offset, std::min<qint64>(length, bytes.size() - offset));
      // A single bad strike fails the whole file.
      if (!strike) return Error{strike.Reason()};
      strikes.push_back(std::move(*strike));
    }
  }
  if (strikes.empty()) return fail(u"datoteka nima rastrske pisave");
  return strikes;
}

}  // namespace tavorin
