// SPDX-License-Identifier: GPL-3.0-or-later
// "O programu": every part the program ships with its licence; "Navodila": what a teacher
// looks for in the guide.

#include "window/about.h"
#include "chart_file/chart_file.h"
#include "lesson/climate_key.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavorin {
namespace {

struct ShippedPart {
  const char* name;
  const char16_t* part;
  const char16_t* licence;
};

class AboutNames : public ::testing::TestWithParam<ShippedPart> {};

TEST_P(AboutNames, ThePartAndItsLicence) {
  const QString text = AboutText(QStringLiteral("1.0"));
  const QString part = QString::fromUtf16(GetParam().part), licence = QString::fromUtf16(GetParam().licence);
  const qsizetype at = text.indexOf(part);
  ASSERT_GE(at, 0) << text.toStdString();
  // Said in the same paragraph as the part.
  const qsizetype end = text.indexOf(QStringLiteral("</p>"), at);
  EXPECT_TRUE(text.mid(at, end - at).contains(licence)) << text.mid(at, end - at).toStdString();
}

const ShippedPart kShippedParts[] = {
    {"program", u"Tavorin je prosto programje", u"GPL-3.0-or-later"},
    {"Qt", u"Qt 6", u"LGPL-3.0"},
    {"zlib", u"zlib", u"licenco zlib"},
    {"chart_font", u"sserifee.fon", u"LGPL 2.1+"},
    {"print_font", u"Liberation Sans", u"SIL Open Font License 1.1"},
    {"example_data", u"WMO Climatological Standard Normals", u"NOAA NCEI"},
};

INSTANTIATE_TEST_SUITE_P(Parts, AboutNames, ::testing::ValuesIn(kShippedParts),
                         [](const auto& info) { return std::string(info.param.name); });

struct GuideTopic {
  const char* name;
  std::vector<const char16_t*> words;  // all of them in the guide
  friend void PrintTo(const GuideTopic& topic, std::ostream* out) { *out << topic.name; }
};

class GuideTopics : public ::testing::TestWithParam<GuideTopic> {};

TEST_P(GuideTopics, AreInTheGuide) {
  const QString guide = GuideHtml().simplified();  // a line break of the HTML is a blank
  ASSERT_FALSE(guide.isEmpty());
  for (const char16_t* word : GetParam().words)
    EXPECT_TRUE(guide.contains(QString::fromUtf16(word))) << QString::fromUtf16(word).toStdString();
}

const GuideTopic kGuideTopics[] = {
    {"worksheet_window", {u"Natisni delovni list ...", u"črke A, B, C", u"ključ"}},
    {"worksheet_command_line",
     {u"--worksheet", u"--per-page", u"--letters", u"--same-scale", u"--answers", u"PDF"}},
    {"figures", {u"Letni podatki", u"deljena z 12", u"brez decimalk", u"prejšnji", u"—", u"--figures"}},
    {"climate_type", {u"Podnebni tip", u"Köppen", u"Poletno polletje", u"meje suhosti"}},
    {"c_and_d_boundary",
     {u"-3 °C", u"0 °C", u"šolski atlasi", u"Slovenj Gradec", u"<i>Cfb</i>", u"<i>Dfb</i>"}},
    {"recovery", {u"Najden je neshranjen tavorin", u"Ga obnovim?", u"<b>Da</b>", u"<b>Ne</b>", u"kopij"}},
};

INSTANTIATE_TEST_SUITE_P(Guide, GuideTopics, ::testing::ValuesIn(kGuideTopics),
                         [](const auto& info) { return std::string(info.param.name); });

// Each figure by the name the panel gives it, each letter of the key with its meaning.
TEST(Guide, NamesEveryFigureAndEveryLetterOfTheKey) {
  const QString guide = GuideHtml().simplified();  // a line break of the HTML is a blank
  for (const FigureLine& line : FigureLines(LessonFigures{}))
    EXPECT_TRUE(guide.contains(QStringLiteral("<b>%1</b>").arg(line.label))) << line.label.toStdString();
  for (const KeyRule& rule : kClimateKey) {
    const QString said = QStringLiteral("<b>%1</b> %2")
                             .arg(QLatin1Char(rule.letter))
                             .arg(QString::fromUtf8(rule.meaning.data(), qsizetype(rule.meaning.size())));
    EXPECT_TRUE(guide.contains(said)) << said.toStdString();
  }
}

// The guide's example of the two boundaries holds: the place's coldest month lies between them.
TEST(Guide, TheExampleOfTheBoundaryBetweenCAndDHolds) {
  ChartState chart;
  ASSERT_TRUE(LoadChartFile(QStringLiteral(TAVORIN_EXAMPLES "/Slovenj-Gradec.tvr"), chart));
  const LessonFigures figures = ComputeFigures(chart);
  ASSERT_TRUE(figures.type && figures.coldest);
  EXPECT_EQ(figures.type->code, QStringLiteral("Cfb"));
  EXPECT_GT(figures.coldest->value, -3);
  EXPECT_LT(figures.coldest->value, 0);
  EXPECT_TRUE(GuideHtml().simplified().contains(
      QStringLiteral("(%1 %2 °C)")
          .arg(MonthName(figures.coldest->month), FormatNumber(figures.coldest->value))));
}

}  // namespace
}  // namespace tavorin
