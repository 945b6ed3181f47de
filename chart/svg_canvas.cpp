// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/svg_canvas.h"

#include <QColor>
#include <QFontInfo>
#include <QIODevice>

#include <charconv>
#include <cmath>

namespace tavorin {

namespace {

const QString kRect = QStringLiteral("rect");
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kFill = QStringLiteral("fill");

// Numbers written straight from their binary value, without a locale: whole ones as
// integers, others in their shortest exact form; several of them apart by blanks.
void AddNumber(std::string& text, std::int64_t value) {
  char digits[24];
  if (!text.empty() && text.back() != ',') text += ' ';
  text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

void AddNumber(std::string& text, Extended value) {
  const double rounded = static_cast<double>(value);
  if (std::abs(rounded) < 1e15 && rounded == std::trunc(rounded)) {
    AddNumber(text, static_cast<std::int64_t>(rounded));
    return;
  }
  char digits[32];
  if (!text.empty() && text.back() != ',') text += ' ';
  text.append(digits, std::to_chars(std::begin(digits), std::end(digits), rounded).ptr);
}

QString Number(std::int64_t value) {
  std::string text;
  AddNumber(text, value);
  return QString::fromLatin1(text);
}

// What the document needs of the outline font, looked up once for the run: not a
// thread_local, whose destructor at a worker's end MinGW's runtime does not run soundly.
struct SvgFonts {
  QString family;        // the family actually drawn with, so that a viewer looks for that one
  QString pixelSize[2];  // by ChartFont
};

const SvgFonts& Fonts() {
  static const SvgFonts fonts = [] {
    SvgFonts result;
    result.family = QFontInfo(ChartQFont(ChartFont::Label)).family();
    for (const ChartFont font : {ChartFont::Label, ChartFont::Caption})
      result.pixelSize[int(font)] = Number(ChartQFont(font).pixelSize());
    return result;
  }();
  return fonts;
}

QString ColorName(QRgb color) {
  if ((color & 0xffffff) == 0) return QStringLiteral("#000");
  if ((color & 0xffffff) == 0xffffff) return QStringLiteral("#fff");
  return QColor::fromRgb(color).name();
}

// What XML 1.0 can hold: a chart file's text may carry control characters.
bool XmlCharacter(QChar c) {
  return c.unicode() >= 0x20 ? c.unicode() < 0xfffe : (c == u'\t' || c == u'\n' || c == u'\r');
}

QString XmlText(QStringView text) {
  QString out;
  for (const QChar c : text) {
    if (XmlCharacter(c)) out += c;
  }
  return out;
}

}  // namespace

SvgCanvas::SvgCanvas(QIODevice& device, QSize size, double millimetresPerPixel, const QString& title,
                     const ChartFaces& faces)
    : ShapeCanvas(VectorBounds(size), 1, faces, true), m_xml(&device) {
  const auto millimetres = [&](int pixels) {
    // A tenth of a micrometre, rounded down: a viewer that rounds sizes up still gets
    // the picture's pixels.
    return QString::number(std::floor(pixels * millimetresPerPixel * 1e4) / 1e4, 'g', 10) +
           QStringLiteral("mm");
  };
  m_xml.writeStartDocument();
  m_xml.writeStartElement(QStringLiteral("svg"));
  m_xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
  m_xml.writeAttribute(kWidth, millimetres(size.width()));
  m_xml.writeAttribute(kHeight, millimetres(size.height()));
  m_xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height()));
  // One style for the whole chart: black shapes, the label font; each character has its
  // own place, so no blank may be dropped.
  m_xml.writeAttribute(kFill, QStringLiteral("#000"));
  m_xml.writeAttribute(QStringLiteral("font-family"), Fonts().family);
  m_xml.writeAttribute(QStringLiteral("font-size"), Fonts().pixelSize[int(ChartFont::Label)]);
  m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
  m_xml.writeTextElement(QStringLiteral("title"), XmlText(title));
  FillBox(QRect(QPoint(0, 0), size), 0xffffffff);
}

bool SvgCanvas::Finish() {
  FlushText();
  m_xml.writeEndDocument();
  return !m_xml.hasError();
}

void SvgCanvas::WriteFill(QRgb color) {
  if ((color & 0xffffff) != 0) m_xml.writeAttribute(kFill, ColorName(color));
}

void SvgCanvas::FillBox(const QRect& box, QRgb color) {
  FlushText();
  m_xml.writeEmptyElement(kRect);
  m_xml.writeAttribute(kX, Number(box.x()));
  m_xml.writeAttribute(kY, Number(box.y()));
  m_xml.writeAttribute(kWidth, Number(box.width()));
  m_xml.writeAttribute(kHeight, Number(box.height()));
  WriteFill(color);
}

void SvgCanvas::FillQuad(const Quad& quad, QRgb color) {
  const std::vector<Vertex> polygon = ClipQuad(quad, m_bounds);
  if (polygon.size() < 3) return;
  FlushText();
  std::string points;
  for (const Vertex& v : polygon) {
    AddNumber(points, v.x);
    points += ',';
    AddNumber(points, v.y);
  }
  m_xml.writeEmptyElement(QStringLiteral("polygon"));
  m_xml.writeAttribute(QStringLiteral("points"), QString::fromLatin1(points));
  WriteFill(color);
}

void SvgCanvas::DrawGlyph(const ChartFace& face, unsigned char byte, QPointF cell) {
  const QChar c = ChartFace::CharOf(byte);
  if (!XmlCharacter(c)) return;
  // A text's glyphs come one after another on one cell row: one element for them all.
  // Rows are whole pixels; places along them the outline font's own.
  const int y = int(cell.y());
  if (m_textFace != &face || m_textY != y) FlushText();
  m_textFace = &face;
  m_textY = y;
  m_text += c;
  AddNumber(m_textPlaces, Extended(cell.x()));
}

void SvgCanvas::FlushText() {
  if (m_text.isEmpty()) return;
  m_xml.writeStartElement(QStringLiteral("text"));
  m_xml.writeAttribute(kX, QString::fromLatin1(m_textPlaces));
  m_xml.writeAttribute(kY, Number(m_textY + m_textFace->ascent));
  if (m_textFace->font == ChartFont::Caption) {
    m_xml.writeAttribute(QStringLiteral("font-size"), Fonts().pixelSize[int(ChartFont::Caption)]);
    m_xml.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
  }
  m_xml.writeCharacters(m_text);
  m_xml.writeEndElement();
  m_text.clear();
  m_textPlaces.clear();
}

}  // namespace tavorin
