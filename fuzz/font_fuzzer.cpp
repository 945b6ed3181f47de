// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the chart's bitmap font file: read within its bounds or refused.

#include "chart/bitmap_font.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto strikes =
      ReadFonFile(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!strikes) {
    if (strikes.Reason().isEmpty()) Broken();  // a refusal always says why
    return 0;
  }
  if (strikes->empty() || strikes->size() > std::size_t{MaxFontStrikes}) Broken();
  for (const FontStrike& strike : *strikes) {
    if (strike.height <= 0 || strike.height > MaxGlyphHeight) Broken();
    const std::size_t glyphs = std::size_t(strike.lastChar - strike.firstChar + 1);
    if (strike.widths.size() != glyphs || strike.rows.size() != glyphs * std::size_t(strike.height)) Broken();
    // Every byte has a glyph inside the font, its rows inside its width.
    for (int byte = 0; byte < 256; ++byte) {
      const int width = strike.Width(static_cast<unsigned char>(byte));
      if (width < 0 || width > MaxGlyphWidth) Broken();
      const std::uint32_t* rows = strike.Rows(static_cast<unsigned char>(byte));
      for (int y = 0; y < strike.height; ++y) {
        if (width < 32 && (rows[y] >> width) != 0) Broken();
      }
    }
  }
  return 0;
}
