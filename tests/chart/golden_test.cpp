// SPDX-License-Identifier: GPL-3.0-or-later
// Charts drawn by a real GDI engine, text included, compared pixel by pixel.

#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace tavorin {
namespace {

struct GoldenCase {
  // Base name of the reference .png and chart .tvr files under the test data's golden folder.
  std::string name;
  int height;
  friend void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name << " at height " << c.height; }
};

// Reads whitespace-separated "name height" pairs. A missing file gives no cases, which AreAllThere
// catches.
std::vector<GoldenCase> ReadCases() {
  std::vector<GoldenCase> cases;
  QFile file(TestDataPath(QStringLiteral("golden/cases.txt")));
  if (!file.open(QIODevice::ReadOnly)) return cases;
  QTextStream in(&file);
  QString name;
  int height = 0;
  // The name is cleared after each pair, so a pair read just as the stream ends is still taken,
  // and a read that yields no name ends the loop.
  while (!(in >> name >> height).atEnd() || !name.isEmpty()) {
    if (name.isEmpty()) break;
    cases.push_back({name.toStdString(), height});
    name.clear();
  }
  return cases;
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, MatchesTheReferenceEverywhere) {
  const GoldenCase& golden = GetParam();
  const QString base = TestDataPath(QStringLiteral("golden/") + QString::fromStdString(golden.name));
  const QImage reference(base + QStringLiteral(".png"));
  ASSERT_FALSE(reference.isNull());
  ASSERT_EQ(reference.size(), QSize(ChartImageWidth, golden.height));

  ChartState state;
  ASSERT_TRUE(LoadChartFile(base + QStringLiteral(".tvr"), state));
  QImage picture;
  DrawChart(state, QSize(ChartImageWidth, golden.height), picture);
  ASSERT_EQ(picture.size(), reference.size());

  int mismatches = 0;
  QRect first;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Only dark against light is compared, not exact colours.
      if (IsDark(picture.pixel(x, y)) != IsDark(reference.pixel(x, y))) {
        // The first mismatch marks a 13 by 9 box around it, clipped to the picture below, whose
        // dark maps show both images side by side.
        if (mismatches++ == 0) first = QRect(std::max(0, x - 6), std::max(0, y - 4), 13, 9);
      }
    }
  }
  if (mismatches > 0) {
    first = first.intersected(picture.rect());
    ADD_FAILURE() << mismatches << " pixels differ; first near (" << first.center().x() << ", "
                  << first.center().y() << ")\nours:\n"
                  << DarkMap(picture, first) << "reference:\n"
                  << DarkMap(reference, first);
  }
}

// The cases are read when the suite is instantiated, one test per line of the cases file.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenTest, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return info.param.name; });

TEST(GoldenCases, AreAllThere) {
  // A missing cases file would silently instantiate nothing.
  EXPECT_FALSE(ReadCases().empty());
}

}  // namespace
}  // namespace tavorin
