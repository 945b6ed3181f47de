// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_fonts.h"

#include "base/system_path.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/system.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <span>

namespace tavorin {

namespace {

// The chart's fonts in points, at the 96 pixels per inch it was laid out for.
constexpr int kLabelPoints = 8;
constexpr int kCaptionPoints = 10;
constexpr int PixelSize(int points) { return (points * 96 + 36) / 72; }
static_assert(PixelSize(kLabelPoints) == 11 && PixelSize(kCaptionPoints) == 13);

int PointsOf(ChartFont font) { return font == ChartFont::Caption ? kCaptionPoints : kLabelPoints; }

ChartFace BitmapFace(ChartFont font, const FontStrike& strike) {
  ChartFace face;
  face.font = font;
  face.strike = &strike;
  face.emboldened = font == ChartFont::Caption;  // GDI's bold for a strike that has none
  face.height = strike.height;
  face.ascent = strike.ascent;
  face.defaultByte = strike.defaultChar;
  for (int byte = 0; byte < 256; ++byte) {
    face.advances[static_cast<std::size_t>(byte)] =
        strike.Width(static_cast<unsigned char>(byte)) + (face.emboldened ? 1 : 0);
  }
  return face;
}

ChartFace OutlineFace(ChartFont font) {
  ChartFace face;
  face.font = font;
  const QFontMetrics metrics(ChartQFont(font));
  face.height = metrics.height();
  face.ascent = metrics.ascent();
  for (int byte = 0; byte < 256; ++byte) {
    face.advances[static_cast<std::size_t>(byte)] =
        metrics.horizontalAdvance(ChartFace::CharOf(static_cast<unsigned char>(byte)));
  }
  return face;
}

const FontStrike* StrikeOf(const std::vector<FontStrike>& strikes, ChartFont font) {
  for (const FontStrike& strike : strikes) {
    if (strike.points == PointsOf(font)) return &strike;
  }
  return nullptr;
}

}  // namespace

QChar ChartFace::CharOf(unsigned char byte) {
  return DecodeCp1250(QByteArrayView(reinterpret_cast<const char*>(&byte), 1))[0];
}

std::int64_t ChartFace::Width(QStringView text) const {
  std::int64_t width = 0;
  for (const QChar c : text) width += advances[ByteOf(c)];
  return width;
}

ChartFontFile ReadChartFontFile(const QString& path) {
  // A regular file alone, its size bounded before anything is read: a device or a huge
  // file in the font's place costs nothing at each start.
  const platform::Result<std::filesystem::path> name = SystemPath(path);
  if (!name) return Error{QString::fromStdString(name.Reason())};
  const auto tooBig = [] {
    return Error{QStringLiteral("datoteka pisave je večja od %1 MB").arg(MaxFontFileBytes >> 20)};
  };
  platform::RegularFile file;
  if (const platform::Result<> opened = file.Open(*name); !opened)
    return Error{QString::fromStdString(opened.Reason())};
  if (file.Status().size > std::uint64_t(MaxFontFileBytes)) return tooBig();
  // One byte more than the limit: a file that grew meanwhile is found too.
  QByteArray bytes(MaxFontFileBytes + 1, Qt::Uninitialized);
  qsizetype size = 0;
  for (;;) {
    const platform::Result<std::size_t> count =
        file.Read(std::as_writable_bytes(std::span(bytes.data() + size, std::size_t(bytes.size() - size))));
    if (!count) return Error{QString::fromStdString(count.Reason())};
    if (*count == 0) break;
    size += qsizetype(*count);
    if (size > MaxFontFileBytes) return tooBig();
  }
  bytes.truncate(size);
  ChartFontFile strikes = ReadFonFile(bytes);
  if (strikes && (!StrikeOf(*strikes, ChartFont::Label) || !StrikeOf(*strikes, ChartFont::Caption)))
    return Error{
        QStringLiteral("pisava nima velikosti %1 ali %2 točk").arg(kLabelPoints).arg(kCaptionPoints)};
  return strikes;
}

ChartFaces::ChartFaces(ChartFontFile file) : m_fallbackReason(file.Reason()) {
  if (file) m_strikes = *std::move(file);
  if (!m_fallbackReason.isEmpty()) {
    m_label = OutlineFace(ChartFont::Label);
    m_caption = OutlineFace(ChartFont::Caption);
    return;
  }
  m_label = BitmapFace(ChartFont::Label, *StrikeOf(m_strikes, ChartFont::Label));
  m_caption = BitmapFace(ChartFont::Caption, *StrikeOf(m_strikes, ChartFont::Caption));
}

QString BesideProgram(const QString& name) {
  // From the system, not from Qt's application object: the fonts are asked for before
  // there is one, and the answer is kept for the run.
  return QDir(PathText(platform::ProgramFolder())).filePath(name);
}

QString InstalledFontFile() {
  // The distribution's file where the build found one; Windows has none: the build names the
  // file the installer puts beside the program.
  return PathText(platform::ProgramFile(TAVORIN_FONT_FILE));
}

namespace {

const ChartFontFile& InstalledFont() {
  static const ChartFontFile file = ReadChartFontFile(InstalledFontFile());
  return file;
}

}  // namespace

Expected<> InstalledBitmapFontReadable() {
  if (InstalledFont()) return {};
  return Error{InstalledFont().Reason()};
}

const ChartFaces& InstalledChartFaces() {
  static const ChartFaces faces(InstalledFont());
  return faces;
}

const std::array<double, 256>& OutlineAdvances(ChartFont font) {
  using Table = std::array<double, 256>;
  thread_local const std::array<Table, 2> tables = [] {
    std::array<Table, 2> result{};
    for (const ChartFont f : {ChartFont::Label, ChartFont::Caption}) {
      // Unhinted: the font's design advances, not those rounded to the screen's pixels.
      QFont outline = ChartQFont(f);
      outline.setHintingPreference(QFont::PreferNoHinting);
      const QFontMetricsF metrics(outline);
      for (int byte = 0; byte < 256; ++byte) {
        result[std::size_t(f)][std::size_t(byte)] =
            metrics.horizontalAdvance(ChartFace::CharOf(static_cast<unsigned char>(byte)));
      }
    }
    return result;
  }();
  return tables[std::size_t(font)];
}

QString InstalledControlsFontFile() {
  return QFileInfo(InstalledFontFile()).dir().filePath(QStringLiteral("ms_sans_serif.ttf"));
}

QFont ControlsQFont(qreal devicePixelRatio) {
  if constexpr (platform::kWindows) {
    // Windows has the bitmap font itself.
    if (devicePixelRatio <= 1) return QFont(QStringLiteral("MS Sans Serif"), 8);
  } else {
    static const QString family = [] {
      const int id = QFontDatabase::addApplicationFont(InstalledControlsFontFile());
      return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    if (devicePixelRatio <= 1 && !family.isEmpty()) {
      QFont font(family);
      font.setPixelSize(13);  // the strike of 8 points at 96 dpi
      font.setStyleStrategy(QFont::NoAntialias);
      return font;
    }
  }
  QFont font = ChartQFont(ChartFont::Label);
  font.setStyleStrategy(QFont::PreferDefault);  // the controls may be smooth; the chart is not
  return font;
}

QFont ChartQFont(ChartFont font, int scale) {
  QFont f;
  if constexpr (platform::kWindows) {
    // Windows' own "MS Sans Serif" is a bitmap font, no good for print: Liberation Sans,
    // shipped beside the program, so that Windows draws as Linux does.
    // Only once there is a font database, which a QGuiApplication brings: a font asked for
    // before it does not keep them out for the run.
    static std::once_flag added;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      std::call_once(added, [] {
        for (const QString& name :
             {QStringLiteral("LiberationSans-Regular.ttf"), QStringLiteral("LiberationSans-Bold.ttf")})
          QFontDatabase::addApplicationFont(BesideProgram(name));
      });
    }
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  } else {
    // MS Sans Serif where there is an outline font of that name, else fonts of its widths;
    // the set-up installs Liberation Sans so every machine draws alike. Not the bitmap strikes
    // the window's controls register under that name: they cannot scale.
    // Asked once: every label of every redraw comes here. The window registers its strikes
    // before it draws, so the answer is the same before and after.
    static const QStringList families = [] {
      QStringList names{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                        QStringLiteral("Helvetica")};
      if (const QString own = QStringLiteral("MS Sans Serif"); QFontDatabase::isSmoothlyScalable(own))
        names.prepend(own);
      return names;
    }();
    f.setFamilies(families);
  }
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(PixelSize(PointsOf(font)) * scale);
  f.setBold(font == ChartFont::Caption);
  f.setKerning(false);
  // Two colours like the rest of the chart, and like the bitmap font it was laid out for.
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

}  // namespace tavorin
