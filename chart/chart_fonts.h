// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/cp1250.h"
#include "chart/bitmap_font.h"
#include "chart/canvas.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>

namespace tavorin {

// How one of the chart's fonts measures a text and where its glyphs come from.
struct ChartFace {
  std::array<int, 256> advances{};     // by code-page-1250 byte, emboldening included
  int height = 0;                      // of a text's cell box
  int ascent = 0;                      // from the cell's top to the baseline
  unsigned char defaultByte = '?';     // drawn for a character outside the code page
  const FontStrike* strike = nullptr;  // the bitmap glyphs; null: drawn in the outline font
  bool emboldened = false;             // each glyph a second time, one pixel to the right
  ChartFont font = ChartFont::Label;

  unsigned char ByteOf(QChar c) const {
    if (c.unicode() < 0x80) return static_cast<unsigned char>(c.unicode());  // ASCII, as in the code page
    return Cp1250Byte(c).value_or(defaultByte);
  }
  // The character a byte of the font stands for.
  static QChar CharOf(unsigned char byte);
  // The sum of the advances, in 64 bits: a text from a file may be of any length.
  std::int64_t Width(QStringView text) const;
};

// What a bitmap font file holds of the chart's two sizes, or why it holds none.
using ChartFontFile = Expected<std::vector<FontStrike>>;
ChartFontFile ReadChartFontFile(const QString& path);

// Both fonts of the chart, from the bitmap font file at `fontFile`, or from the outline
// font when that file cannot be read.
class ChartFaces final {
 public:
  explicit ChartFaces(const QString& fontFile) : ChartFaces(ReadChartFontFile(fontFile)) {}
  explicit ChartFaces(ChartFontFile file);
  ChartFaces(const ChartFaces&) = delete;
  ChartFaces& operator=(const ChartFaces&) = delete;

  const ChartFace& operator[](ChartFont font) const {
    return font == ChartFont::Caption ? m_caption : m_label;
  }
  bool hasBitmapFont() const { return m_label.strike != nullptr; }
  // Why the outline font stands in, or empty.
  const QString& fallbackReason() const { return m_fallbackReason; }

 private:
  std::vector<FontStrike> m_strikes;
  ChartFace m_label;
  ChartFace m_caption;
  QString m_fallbackReason;
};

// The file `name` in the running program's folder, where Windows' install puts the fonts.
QString BesideProgram(const QString& name);
// Where the distribution installs the chart's font (package fonts-wine); on Windows beside
// the program (platform::ProgramFile).
QString InstalledFontFile();

// The faces of the installed font, read on first use; when it cannot be read, the outline
// font stands in.
const ChartFaces& InstalledChartFaces();
// Whether the installed font can be read, so that pictures at scale 1 need no outline font
// (nor a font database), or why not. Reads the file once for both.
Expected<> InstalledBitmapFontReadable();

// The outline font's own advances of a ChartFont, by code-page-1250 byte, in chart pixels
// unrounded: what the print pictures space their text by.
const std::array<double, 256>& OutlineAdvances(ChartFont font);
// The window's controls in "MS Sans Serif" 8 points as Windows draws it at 96 dpi: the
// 13-pixel bitmap strike of ms_sans_serif.ttf beside the chart's font, whose glyphs are
// those of the chart font's 8-point strike. On a denser screen (`devicePixelRatio` above
// 1), where a bitmap strike cannot scale, and without the file, the outline font.
QFont ControlsQFont(qreal devicePixelRatio);
// Where that font stands (package fonts-wine).
QString InstalledControlsFontFile();

// The outline font of a ChartFont, `scale` times larger: print pictures, SVG and PDF draw
// their text in it, and the window's controls use it.
QFont ChartQFont(ChartFont font, int scale = 1);

}  // namespace tavorin
