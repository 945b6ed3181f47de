// SPDX-License-Identifier: GPL-3.0-or-later
// "O programu": every part the program ships with its licence.

#include "window/about.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavorin
