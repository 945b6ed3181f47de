#include "chart/label_cache.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>

namespace tavorin {

namespace {

// 8 pt and 10 pt at 96 pixels per inch.
constexpr int kLabelPixels = 11;
constexpr int kCaptionPixels = 13;

// Entries before the cache starts afresh; typing a caption adds one per keystroke.
constexpr qsizetype kMaxEntries = 512;

constexpr int kUnknown = -1;

struct FontEntry {
  QFont font;
  QFontMetrics metrics;
  std::vector<int> advances = std::vector<int>(0x10000, kUnknown);  // by UTF-16 unit
  QHash<QString, RenderedLabel> labels;

  explicit FontEntry(const QFont& f) : font(f), metrics(f) {}

  int Advance(char16_t c) {
    int& advance = advances[c];
    if (advance == kUnknown) advance = metrics.horizontalAdvance(QChar(c));
    return advance;
  }
};

FontEntry& Entry(ChartFont font, int scale) {
  thread_local std::map<std::pair<ChartFont, int>, FontEntry> entries;
  const auto key = std::pair(font, scale);
  auto it = entries.find(key);
  if (it == entries.end()) it = entries.try_emplace(key, ChartQFont(font, scale)).first;
  return it->second;
}

// Renders characters [first, last) of `text`, the first one at label-space x `firstX`.
RenderedLabel Render(FontEntry& entry, QStringView text, std::int64_t advance, qsizetype first,
                     qsizetype last, std::int64_t firstX) {
  RenderedLabel label;
  label.advance = advance;
  label.height = entry.metrics.height();
  label.originX = firstX;
  label.left = 0;
  label.right = advance;
  label.top = 0;
  label.bottom = label.height;

  // Glyphs can reach a little past their cells on any side.
  const int margin = label.height;
  int width = 0;
  for (qsizetype i = first; i < last; ++i) width += entry.Advance(text[i].unicode());
  if (first >= last) return label;

  QImage image(width + 2 * margin, label.height + 2 * margin, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.fillRect(QRect(margin, margin, width, label.height), Qt::white);
    painter.setFont(entry.font);
    painter.setPen(Qt::black);
    // One character at a time, at its measured place: no kerning, no ligatures.
    int x = margin;
    for (qsizetype i = first; i < last; ++i) {
      painter.drawText(QPoint(x, margin + entry.metrics.ascent()), QString(text[i]));
      x += entry.Advance(text[i].unicode());
    }
  }

  // Runs of what is not plain box: glyph pixels inside the box and anything outside it.
  const QRect box(margin, margin, width, label.height);
  for (int row = 0; row < image.height(); ++row) {
    const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    for (int column = 0; column < image.width();) {
      const QRgb pixel = pixels[column];
      int end = column + 1;
      while (end < image.width() && pixels[end] == pixel) ++end;
      const bool plain = qAlpha(pixel) == 0 ||
                         (pixel == 0xffffffff && box.contains(column, row) && box.contains(end - 1, row));
      if (!plain) {
        const int y = row - margin;
        label.runs.push_back({y, column - margin, end - margin, pixel, qAlpha(pixel) == 255});
        label.left = std::min(label.left, firstX + column - margin);
        label.right = std::max(label.right, firstX + end - margin);
        label.top = std::min(label.top, y);
        label.bottom = std::max(label.bottom, y + 1);
      }
      column = end;
    }
  }
  return label;
}

}  // namespace

QFont ChartQFont(ChartFont font, int scale) {
  // The chart was laid out for MS Sans Serif; Liberation Sans and Arial share its widths
  // closely enough, and the set-up installs Liberation Sans so every machine draws alike.
  QFont f;
  f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                 QStringLiteral("Helvetica")});
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize((font == ChartFont::Caption ? kCaptionPixels : kLabelPixels) * scale);
  f.setBold(font == ChartFont::Caption);
  f.setKerning(false);
  // Two colours like the rest of the chart, and like the bitmap font it was drawn with.
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

std::int64_t TextAdvance(ChartFont font, QStringView text, int scale) {
  FontEntry& entry = Entry(font, scale);
  std::int64_t advance = 0;
  for (const QChar c : text) advance += entry.Advance(c.unicode());
  return advance;
}

int LabelHeight(ChartFont font, int scale) { return Entry(font, scale).metrics.height(); }

const RenderedLabel& CachedLabel(ChartFont font, int scale, const QString& text) {
  FontEntry& entry = Entry(font, scale);
  if (const auto it = entry.labels.constFind(text); it != entry.labels.cend()) return *it;
  if (entry.labels.size() >= kMaxEntries) entry.labels.clear();
  return *entry.labels.insert(text, Render(entry, text, TextAdvance(font, text, scale), 0, text.size(), 0));
}

RenderedLabel RenderLabelPart(ChartFont font, int scale, QStringView text, std::int64_t left,
                              std::int64_t right) {
  FontEntry& entry = Entry(font, scale);
  const int margin = entry.metrics.height();
  // The characters whose cells, widened by the margin, reach into [left, right).
  std::int64_t x = 0;
  qsizetype first = 0;
  while (first < text.size() && x + entry.Advance(text[first].unicode()) + margin <= left) {
    x += entry.Advance(text[first++].unicode());
  }
  const std::int64_t firstX = x;
  qsizetype last = first;
  while (last < text.size() && x - margin < right) x += entry.Advance(text[last++].unicode());
  std::int64_t advance = x;
  for (qsizetype i = last; i < text.size(); ++i) advance += entry.Advance(text[i].unicode());
  return Render(entry, text, advance, first, last, firstX);
}

}  // namespace tavorin
