#include "chart/svg_canvas.h"

#include "chart/label_cache.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIODevice>

#include <charconv>
#include <cmath>
#include <string>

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
class NumberText {
 public:
  NumberText& Add(std::int64_t value) {
    char digits[24];
    Separate();
    m_text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
    return *this;
  }
  NumberText& Add(long double value) {
    const double rounded = static_cast<double>(value);
    if (std::abs(rounded) < 1e15 && rounded == std::trunc(rounded))
      return Add(static_cast<std::int64_t>(rounded));
    char digits[32];
    Separate();
    m_text.append(digits, std::to_chars(std::begin(digits), std::end(digits), rounded).ptr);
    return *this;
  }
  NumberText& Comma() {
    m_text += ',';
    m_separate = false;
    return *this;
  }
  QString Text() const { return QString::fromLatin1(m_text); }

 private:
  void Separate() {
    if (m_separate) m_text += ' ';
    m_separate = true;
  }
  std::string m_text;
  bool m_separate = false;
};

// What the document needs of the chart's fonts, looked up once a thread.
struct SvgFont {
  int pixelSize = 0;
  int ascent = 0;
};
struct SvgFonts {
  QString family;    // the family actually drawn with, so that a viewer looks for that one
  SvgFont fonts[2];  // by ChartFont
};

const SvgFonts& Fonts() {
  thread_local const SvgFonts fonts = [] {
    SvgFonts result;
    result.family = QFontInfo(ChartQFont(ChartFont::Label)).family();
    for (const ChartFont font : {ChartFont::Label, ChartFont::Caption}) {
      const QFont qfont = ChartQFont(font);
      result.fonts[int(font)] = {qfont.pixelSize(), QFontMetrics(qfont).ascent()};
    }
    return result;
  }();
  return fonts;
}

QString Number(std::int64_t value) { return NumberText().Add(value).Text(); }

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

SvgCanvas::SvgCanvas(QIODevice& device, QSize size, double millimetresPerPixel, const QString& title)
    : VectorShapes(size), m_xml(&device) {
  const auto millimetres = [&](int pixels) {
    // A tenth of a micrometre, rounded down: a viewer that rounds sizes up still gets
    // the picture's pixels.
    return QString::number(std::floor(pixels * millimetresPerPixel * 1e4) / 1e4, 'g', 10) +
           QStringLiteral("mm");
  };
  const SvgFonts& fonts = Fonts();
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
  m_xml.writeAttribute(QStringLiteral("font-family"), fonts.family);
  m_xml.writeAttribute(QStringLiteral("font-size"), Number(fonts.fonts[int(ChartFont::Label)].pixelSize));
  m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
  m_xml.writeTextElement(QStringLiteral("title"), XmlText(title));
  Box(0, 0, size.width(), size.height(), 0xffffffff);
}

bool SvgCanvas::Finish() {
  m_xml.writeEndDocument();
  return !m_xml.hasError();
}

void SvgCanvas::WriteFill(QRgb color) {
  if ((color & 0xffffff) != 0) m_xml.writeAttribute(kFill, ColorName(color));
}

void SvgCanvas::Box(int x, int y, int width, int height, QRgb color) {
  m_xml.writeEmptyElement(kRect);
  m_xml.writeAttribute(kX, Number(x));
  m_xml.writeAttribute(kY, Number(y));
  m_xml.writeAttribute(kWidth, Number(width));
  m_xml.writeAttribute(kHeight, Number(height));
  WriteFill(color);
}

void SvgCanvas::Polygon(std::span<const ShapeVertex> vertices, QRgb color) {
  NumberText points;
  for (const ShapeVertex& v : vertices) points.Add(v.x).Comma().Add(v.y);
  m_xml.writeEmptyElement(QStringLiteral("polygon"));
  m_xml.writeAttribute(QStringLiteral("points"), points.Text());
  WriteFill(color);
}

void SvgCanvas::Characters(std::int64_t top, std::span<const std::int64_t> lefts, const QString& characters) {
  QString text;
  NumberText places;
  for (qsizetype i = 0; i < characters.size(); ++i) {
    if (!XmlCharacter(characters[i])) continue;
    text += characters[i];
    places.Add(lefts[i]);
  }
  if (text.isEmpty()) return;
  m_xml.writeStartElement(QStringLiteral("text"));
  m_xml.writeAttribute(kX, places.Text());
  const SvgFont& font = Fonts().fonts[int(m_font)];
  m_xml.writeAttribute(kY, Number(top + font.ascent));
  if (m_font == ChartFont::Caption) {
    m_xml.writeAttribute(QStringLiteral("font-size"), Number(font.pixelSize));
    m_xml.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
  }
  m_xml.writeCharacters(text);
  m_xml.writeEndElement();
}

}  // namespace tavorin
