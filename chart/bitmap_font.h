// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavorin {

// One size of a Windows bitmap font: glyphs indexed by the byte of the font's code page.
struct FontStrike {
  int points = 0;
  int height = 0;                                              // of every character cell
  int ascent = 0;                                              // cell top to baseline
  unsigned char firstChar = 0, lastChar = 0, defaultChar = 0;  // bytes
  // By byte from firstChar to lastChar: the advance, and a row mask per cell row with
  // bit x set for a black pixel in column x.
  std::vector<int> widths;
  std::vector<std::uint32_t> rows;

  // Glyph of `byte`: a byte outside the font stands for its default character.
  int GlyphIndex(unsigned char byte) const {
    return byte >= firstChar && byte <= lastChar ? byte - firstChar : defaultChar - firstChar;
  }
  int Width(unsigned char byte) const { return widths[static_cast<std::size_t>(GlyphIndex(byte))]; }
  const std::uint32_t* Rows(unsigned char byte) const {
    return rows.data() + static_cast<std::size_t>(GlyphIndex(byte)) * static_cast<std::size_t>(height);
  }
};

// The glyphs this reader keeps fit a row mask with a pixel to spare for emboldening.
inline constexpr int MaxGlyphWidth = 31;
// Bounds of what a font file may make this reader hold, far above any real bitmap font
// (sserifee.fon: 11 248 bytes, 6 strikes, cells up to 37 rows): at most 16 strikes of 256
// glyphs 255 rows tall, about 4 MB.
inline constexpr qint64 MaxFontFileBytes = qint64{1} << 20;
inline constexpr int MaxFontStrikes = 16;
inline constexpr int MaxGlyphHeight = 255;

// The strikes of a .fon file: a 16-bit Windows (NE) executable whose RT_FONT resources
// are FNT 2.0 or 3.0 fonts; an Error for anything else.
Expected<std::vector<FontStrike>> ReadFonFile(QByteArrayView bytes);

}  // namespace tavorin
