// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/lesson_text.h"

namespace tavorin {

namespace {

const QString kCelsius = QStringLiteral(" °C");
const QString kMillimetres = QStringLiteral(" mm");

QString Missing(const std::vector<CellPlace>& cells) {
  QStringList names;
  for (const CellPlace& cell : cells)
    names << MonthName(cell.month) + (cell.row == TemperatureRow ? kCelsius : kMillimetres);
  return names.isEmpty() ? QString()
                         : QStringLiteral("Ni števila v celici: ") + names.join(QStringLiteral(", "));
}

// The figures' texts are made again at each keystroke: each in one string.
QString Value(const std::optional<double>& value, const QString& unit, int decimals = 1) {
  if (!value) return QString::fromUtf16(kNoFigure);
  QString text = FormatNumber(*value, decimals);
  text += unit;
  return text;
}

QString Month(const std::optional<MonthFigure>& month, const QString& unit, int decimals = 1) {
  if (!month) return QString::fromUtf16(kNoFigure);
  QString text;
  text.reserve(32);
  text += MonthName(month->month);
  text += u", ";
  text += FormatNumber(month->value, decimals);
  text += unit;
  return text;
}

QString Abbreviation(int month) { return MonthName(month).left(3); }

}  // namespace

std::vector<FigureLine> FigureLines(const LessonFigures& f) {
  const QString t = Missing(f.missingTemperatures), p = Missing(f.missingPrecipitation);
  const int pDecimals = f.precipitationWhole ? 0 : 1;
  return {
      {QStringLiteral("Povprečna letna temperatura"), Value(f.meanTemperature, kCelsius), t},
      {QStringLiteral("Letna količina padavin"), Value(f.annualPrecipitation, kMillimetres, pDecimals), p},
      {QStringLiteral("Temperaturna amplituda"), Value(f.temperatureRange, kCelsius), t},
      {QStringLiteral("Najtoplejši mesec"), Month(f.warmest, kCelsius), t},
      {QStringLiteral("Najhladnejši mesec"), Month(f.coldest, kCelsius), t},
      {QStringLiteral("Najbolj namočen mesec"), Month(f.wettest, kMillimetres, pDecimals), p},
      {QStringLiteral("Najbolj suh mesec"), Month(f.driest, kMillimetres, pDecimals), p},
  };
}

QString TypeCode(const LessonFigures& f) { return f.type ? f.type->code : QString::fromUtf16(kNoFigure); }

QString TypeMeaning(const LessonFigures& f) {
  return f.type ? f.type->meanings.join(QStringLiteral(", ")) : QString::fromUtf16(kNoFigure);
}

QString PresetName(int scaleMode) {
  switch (scaleMode) {
    case 1:
      return QStringLiteral("Slovenija - normalne razmere");
    case 2:
      return QStringLiteral("Slovenija - ekstremne razmere");
    case 3:
      return QStringLiteral("Svet - ekstremne razmere");
    default:
      return {};
  }
}

QString BeyondAxesText(const BeyondAxes& beyond) {
  if (beyond.values.empty()) return {};
  // Written into one string a list, as the figures: made again at each keystroke.
  QString above, below;
  for (const OffChartValue& v : beyond.values) {
    QString& list = v.above ? above : below;
    if (!list.isEmpty()) list += u", ";
    list += Abbreviation(v.month);
    list += u' ';
    list += FormatNumber(v.value);
    list += v.row == TemperatureRow ? kCelsius : kMillimetres;
  }
  QString text;
  text.reserve(above.size() + below.size() + 96);
  text += u"Zunaj osi: ";
  if (!above.isEmpty()) {
    text += u"nad vrhom ";
    text += above;
  }
  if (!below.isEmpty()) {
    if (!above.isEmpty()) text += u"; ";
    text += u"pod dnom ";
    text += below;
  }
  text += u". ";
  if (beyond.holdingPreset) {
    text += u"Vse zajame »";
    text += PresetName(*beyond.holdingPreset);
    text += u"«.";
  } else {
    text += u"Vseh ne zajame nobena nastavitev.";
  }
  return text;
}

std::vector<FigureLine> DifferenceLines(const LessonFigures& own, const LessonFigures& other) {
  const auto difference = [](const std::optional<double>& from, const std::optional<double>& to,
                             const QString& unit, int decimals) {
    if (!from || !to) return QString::fromUtf16(kNoFigure);
    const QString text = FormatNumber(*to - *from, decimals);
    // A rise is said with its sign, as a fall is; no difference has none.
    return (text.startsWith(u'-') || text == u"0" || text == u"0,0" ? text : u'+' + text) + unit;
  };
  const auto missing = [](const std::vector<CellPlace>& ownCells, const std::vector<CellPlace>& otherCells) {
    QStringList sides;
    if (const QString m = Missing(ownCells); !m.isEmpty()) sides << QStringLiteral("Levo: ") + m;
    if (const QString m = Missing(otherCells); !m.isEmpty()) sides << QStringLiteral("Desno: ") + m;
    return sides.join(u'\n');
  };
  const QString t = missing(own.missingTemperatures, other.missingTemperatures);
  const QString p = missing(own.missingPrecipitation, other.missingPrecipitation);
  const int pDecimals = own.precipitationWhole && other.precipitationWhole ? 0 : 1;
  // Named as the figures beside each chart are.
  const std::vector<FigureLine> named = FigureLines(own);
  return {
      {named[0].label, difference(own.meanTemperature, other.meanTemperature, kCelsius, 1), t},
      {named[1].label,
       difference(own.annualPrecipitation, other.annualPrecipitation, kMillimetres, pDecimals), p},
      {named[2].label, difference(own.temperatureRange, other.temperatureRange, kCelsius, 1), t},
  };
}

QString MissingCells(const std::vector<FigureLine>& lines) {
  QStringList missing;
  for (const FigureLine& line : lines)
    if (!line.tooltip.isEmpty() && !missing.contains(line.tooltip)) missing << line.tooltip;
  return missing.join(u'\n');
}

QString ChartDescription(const LessonFigures& f, const std::vector<FigureLine>& lines,
                         const std::optional<int>& preset, const QString& beyond) {
  // Sentences joined by ". ", written into one string: the description is made again at
  // each keystroke.
  QString text;
  text.reserve(640);
  text += u"Klimogram";
  if (preset) {
    text += u", nastavitev »";
    text += PresetName(*preset);
    text += u'«';
  }
  // A dash is no word to hear: a figure without its cells is said to be missing.
  for (const FigureLine& line : lines) {
    text += u". ";
    text += line.label;
    text += u": ";
    text += line.value == QStringView(kNoFigure) ? QStringView(u"ni podatka") : QStringView(line.value);
  }
  text += u". Podnebni tip: ";
  if (f.type) {
    text += f.type->code;
    text += u", ";
    text += TypeMeaning(f);
  } else {
    text += u"ni podatka";
  }
  const QString missing = MissingCells(lines);
  if (!missing.isEmpty()) {
    text += u". ";
    text += QString(missing).replace(u'\n', QStringLiteral(". "));
  }
  text += u'.';
  if (!beyond.isEmpty()) {
    text += u' ';
    text += beyond.trimmed();
  }
  return text;
}

QString ChartDescription(const ChartState& chart) {
  const LessonFigures figures = ComputeFigures(chart);
  return ChartDescription(figures, FigureLines(figures), PresetOf(chart.params),
                          BeyondAxesText(FindBeyondAxes(chart)));
}

QString FiguresHeaderLine() {
  return QStringLiteral(
      "datoteka\tkraj\tpovprečna letna temperatura (°C)\tletna količina padavin (mm)\t"
      "temperaturna amplituda (°C)\tnajtoplejši mesec\t°C\tnajhladnejši mesec\t°C\t"
      "najbolj namočen mesec\tmm\tnajbolj suh mesec\tmm\tpodnebni tip\tpomen\tzunaj osi");
}

QString FiguresLine(const QString& file, const ChartState& chart) {
  const LessonFigures f = ComputeFigures(chart);
  const int pDecimals = f.precipitationWhole ? 0 : 1;
  const QString none = QString::fromUtf16(kNoFigure);
  const auto number = [&](const std::optional<double>& v, int decimals = 1) {
    return v ? FormatNumber(*v, decimals) : none;
  };
  const auto month = [&](const std::optional<MonthFigure>& m, int decimals = 1) {
    return m ? QStringList{MonthName(m->month), FormatNumber(m->value, decimals)} : QStringList{none, none};
  };
  // Tabs and line breaks of a caption would break the table's columns.
  QString caption = chart.caption;
  caption.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
  QStringList cells{file, caption, number(f.meanTemperature), number(f.annualPrecipitation, pDecimals),
                    number(f.temperatureRange)};
  cells << month(f.warmest) << month(f.coldest) << month(f.wettest, pDecimals) << month(f.driest, pDecimals);
  cells << TypeCode(f) << TypeMeaning(f) << BeyondAxesText(FindBeyondAxes(chart));
  return cells.join(u'\t');
}

}  // namespace tavorin
