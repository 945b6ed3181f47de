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
  label.area = full.intersected(visible);
  label.whole = label.area == full;
  if (label.area.isEmpty()) return label;

  label.image = QImage(label.area.size(), QImage::Format_ARGB32_Premultiplied);
  label.image.fill(Qt::transparent);
  QPainter painter(&label.image);
  painter.translate(-label.area.topLeft());
  painter.fillRect(QRect(0, 0, label.advance, height), Qt::white);
  painter.setFont(entry.font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(0, entry.metrics.ascent()), text);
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
