// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/figures.h"

#include "chart/mapping.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace tavorin {

namespace {

// Values are rounded on their decimal digits: 1,45 is a half, though its double lies below.
// Micro-units hold any value a chart cell carries exactly; larger ones round as doubles.
constexpr double kMicro = 1e6;
constexpr double kExactLimit = 1e11;  // twelve of them still fit a long long

long long RoundDiv(long long numerator, long long denominator) {
  const long long q = numerator / denominator, r = numerator % denominator;
  if (2 * std::llabs(r) >= denominator) return q + (numerator < 0 ? -1 : 1);
  return q;
}

bool WrittenWhole(const QString& text) { return !text.contains(u',') && !text.contains(u'.'); }

template <typename Better>
MonthFigure Extreme(const std::array<double, MonthCount>& values, const std::array<bool, MonthCount>& present,
                    Better better) {
  MonthFigure best;
  for (int i = 0; i < MonthCount; ++i) {
    if (!present[std::size_t(i)]) continue;
    if (best.month == 0 || better(values[std::size_t(i)], best.value)) best = {i + 1, values[std::size_t(i)]};
  }
  return best;
}

}  // namespace

QString FormatNumber(double value, int decimals) {
  const long long unit = decimals == 0 ? 1'000'000 : 100'000;  // micro-units a last digit
  QString text;
  if (std::abs(value) < kExactLimit) {
    const long long rounded = RoundDiv(std::llround(value * kMicro), unit);
    // The digits written here: the figures of every keystroke are formatted again.
    std::array<char16_t, 24> digits{};
    auto at = digits.end();
    unsigned long long magnitude = static_cast<unsigned long long>(std::llabs(rounded));
    if (decimals == 1) {
      *--at = char16_t(u'0' + magnitude % 10);
      *--at = u',';
      magnitude /= 10;
    }
    do {
      *--at = char16_t(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude > 0);
    if (rounded < 0) *--at = u'-';
    text = QStringView(at, digits.end()).toString();
  } else {
    // Far beyond any climate: its magnitude is what tells.
    text = QString::number(value, 'g', 6).replace(u'.', u',');
  }
  if (text == u"-0" || text == u"-0,0") text.remove(0, 1);
  return text;
}

QString MonthName(int month) {
  static const QStringList names{
      QStringLiteral("januar"),  QStringLiteral("februar"),  QStringLiteral("marec"),
      QStringLiteral("april"),   QStringLiteral("maj"),      QStringLiteral("junij"),
      QStringLiteral("julij"),   QStringLiteral("avgust"),   QStringLiteral("september"),
      QStringLiteral("oktober"), QStringLiteral("november"), QStringLiteral("december")};
  return month >= 1 && month <= MonthCount ? names[month - 1] : QString();
}

ClimateMeasures MeasureClimate(const std::array<double, MonthCount>& t,
                               const std::array<double, MonthCount>& p) {
  ClimateMeasures m;
  // The summer half-year is the warmer of April–September and October–March.
  double aprSep = 0, octMar = 0;
  for (int i = 0; i < MonthCount; ++i) (i >= 3 && i <= 8 ? aprSep : octMar) += t[std::size_t(i)];
  const bool northernSummer = aprSep >= octMar;
  m.Tmax = *std::max_element(t.begin(), t.end());
  m.Tmin = *std::min_element(t.begin(), t.end());
  m.Pmin = *std::min_element(p.begin(), p.end());
  double tSum = 0;
  m.Psmin = m.Pwmin = INFINITY;
  m.Psmax = m.Pwmax = -INFINITY;
  for (int i = 0; i < MonthCount; ++i) {
    const double ti = t[std::size_t(i)], pi = p[std::size_t(i)];
    tSum += ti;
    m.Pann += pi;
    if (ti >= 10) ++m.warmMonths;
    if ((i >= 3 && i <= 8) == northernSummer) {
      m.Psummer += pi;
      m.Psmin = std::min(m.Psmin, pi);
      m.Psmax = std::max(m.Psmax, pi);
    } else {
      m.Pwinter += pi;
      m.Pwmin = std::min(m.Pwmin, pi);
      m.Pwmax = std::max(m.Pwmax, pi);
    }
  }
  m.Tann = tSum / MonthCount;
  return m;
}

namespace {

// Each rule's meaning made a QString once: the type is classified again at each keystroke.
const QString& MeaningOf(const KeyRule& rule) {
  static const auto meanings = [] {
    std::array<QString, std::size(kClimateKey)> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
      texts[i] = QString::fromUtf8(kClimateKey[i].meaning.data(), qsizetype(kClimateKey[i].meaning.size()));
    return texts;
  }();
  return meanings[std::size_t(&rule - kClimateKey)];
}

}  // namespace

ClimateType ClassifyClimate(const ClimateMeasures& measures) {
  ClimateType type;
  const auto pick = [&](KeyStep step, QChar group) {
    for (const KeyRule& rule : kClimateKey) {
      if (rule.step != step || rule.groups.find(char(group.unicode())) == std::string_view::npos) continue;
      if (rule.holds(measures)) {
        type.code += QLatin1Char(rule.letter);
        type.meanings << MeaningOf(rule);
        return;
      }
    }
  };
  for (const KeyRule& rule : kClimateKey) {
    if (rule.step == KeyStep::Group && rule.holds(measures)) {
      pick(KeyStep::Group, QLatin1Char(rule.letter));
      break;
    }
  }
  const QChar group = type.code.at(0);
  pick(KeyStep::Second, group);
  pick(KeyStep::Third, group);
  return type;
}

LessonFigures ComputeFigures(const ChartState& chart, const ChartCells& cells) {
  LessonFigures figures;
  std::array<double, MonthCount> t{}, p{};
  std::array<bool, MonthCount> tHere{}, pHere{};
  long long tMicro = 0, pMicro = 0;
  double tSum = 0, pSum = 0;
  bool exact = true;
  figures.precipitationWhole = true;
  for (int month = 1; month <= MonthCount; ++month) {
    const auto i = std::size_t(month - 1);
    const CellValue& tc = cells.temperatures[i];
    const CellValue& pc = cells.precipitation[i];
    tHere[i] = tc.kind == CellTextKind::Number;
    pHere[i] = pc.kind == CellTextKind::Number;
    if (!tHere[i]) figures.missingTemperatures.push_back({month, TemperatureRow});
    if (!pHere[i]) figures.missingPrecipitation.push_back({month, PrecipitationRow});
    t[i] = tc.value;
    p[i] = pc.value;
    for (const double v : {tc.value, pc.value}) exact = exact && std::abs(v) < kExactLimit;
    if (exact) {
      tMicro += std::llround(tc.value * kMicro);
      pMicro += std::llround(pc.value * kMicro);
    }
    tSum += tc.value;
    pSum += pc.value;
    figures.precipitationWhole = figures.precipitationWhole && WrittenWhole(chart.precipitation[i]);
  }
  const bool allT = figures.missingTemperatures.empty(), allP = figures.missingPrecipitation.empty();
  if (allT) {
    figures.meanTemperature = (exact ? double(tMicro) / kMicro : tSum) / MonthCount;
    figures.warmest = Extreme(t, tHere, std::greater<>());
    figures.coldest = Extreme(t, tHere, std::less<>());
    figures.temperatureRange = exact ? double(std::llround(figures.warmest->value * kMicro) -
                                              std::llround(figures.coldest->value * kMicro)) /
                                           kMicro
                                     : figures.warmest->value - figures.coldest->value;
  }
  if (allP) {
    figures.annualPrecipitation = exact ? double(pMicro) / kMicro : pSum;
    figures.wettest = Extreme(p, pHere, std::greater<>());
    figures.driest = Extreme(p, pHere, std::less<>());
  }
  if (allT && allP) figures.type = ClassifyClimate(MeasureClimate(t, p));
  return figures;
}

LessonFigures ComputeFigures(const ChartState& chart) { return ComputeFigures(chart, ReadCells(chart)); }

}  // namespace tavorin
