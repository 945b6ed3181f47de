#include "chart/label_cache.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <array>
#include <optional>

namespace tavorin {

namespace {

// 8 pt and 10 pt at 96 pixels per inch.
constexpr int kLabelPixels = 11;
constexpr int kCaptionPixels = 13;

// Entries before the cache starts afresh; typing a caption adds one per keystroke.
constexpr qsizetype kMaxEntries = 512;

struct FontEntry {
  QFont font;
  QFontMetrics metrics;
  QHash<QString, RenderedLabel> labels;

  explicit FontEntry(const QFont& f) : font(f), metrics(f) {}
};

FontEntry& Entry(ChartFont font) {
  thread_local std::array<std::optional<FontEntry>, 2> entries;
  auto& entry = entries[static_cast<std::size_t>(font)];
  if (!entry) entry.emplace(ChartQFont(font));
  return *entry;
}

}  // namespace

QFont ChartQFont(ChartFont font) {
  // The chart was laid out for MS Sans Serif; Liberation Sans and Arial share its widths
  // closely enough, and the set-up installs Liberation Sans so every machine draws alike.
  QFont f;
  f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("Arial"), QStringLiteral("Helvetica")});
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(font == ChartFont::Caption ? kCaptionPixels : kLabelPixels);
  f.setBold(font == ChartFont::Caption);
  f.setKerning(false);
  // Two colours like the rest of the chart, and like the bitmap font it was drawn with.
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

int LabelHeight(ChartFont font) { return Entry(font).metrics.height(); }

RenderedLabel RenderLabelPart(ChartFont font, const QString& text, const QRect& visible) {
  FontEntry& entry = Entry(font);
  RenderedLabel label;
  label.advance = entry.metrics.horizontalAdvance(text);
  const int height = entry.metrics.height();
  label.margin = height;
  const QRect full(-label.margin, -label.margin, label.advance + 2 * label.margin,
                   height + 2 * label.margin);
  const QRect area = full.intersected(visible);
  label.whole = area == full;
  if (area.isEmpty()) return label;

  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    painter.fillRect(QRect(0, 0, label.advance, height), Qt::white);
    painter.setFont(entry.font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, entry.metrics.ascent()), text);
  }
  label.box = QRect(0, 0, label.advance, height).intersected(area);
  label.bounds = label.box;
  // Runs of what is not plain box: glyph pixels inside the box and anything outside it.
  const auto plain = [&](int x, int y, QRgb pixel) {
    return qAlpha(pixel) == 0 || (pixel == 0xffffffff && label.box.contains(x, y));
  };
  for (int row = 0; row < image.height(); ++row) {
    const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    const int y = area.top() + row;
    for (int column = 0; column < image.width();) {
      const QRgb pixel = pixels[column];
      int end = column + 1;
      while (end < image.width() && pixels[end] == pixel) ++end;
      const int x = area.left() + column;
      if (!plain(x, y, pixel)) {
        // A run that leaves the box stays one run: it is not plain anywhere.
        label.runs.push_back({y, x, area.left() + end, pixel, qAlpha(pixel) == 255});
        label.bounds |= QRect(x, y, end - column, 1);
      }
      column = end;
    }
  }
  return label;
}

const RenderedLabel& Label(ChartFont font, const QString& text) {
  FontEntry& entry = Entry(font);
  if (const auto it = entry.labels.constFind(text); it != entry.labels.cend()) return *it;
  if (entry.labels.size() >= kMaxEntries) entry.labels.clear();
  const int advance = entry.metrics.horizontalAdvance(text);
  if (advance > MaxCachedLabelAdvance) {
    // Keep the width only; TextOut renders what the image shows of it.
    RenderedLabel wide;
    wide.advance = advance;
    wide.margin = entry.metrics.height();
    return *entry.labels.insert(text, wide);
  }
  const int reach = advance + 2 * entry.metrics.height();
  return *entry.labels.insert(
      text, RenderLabelPart(font, text, QRect(-reach, -reach, 3 * reach, 3 * reach)));
}

}  // namespace tavorin
