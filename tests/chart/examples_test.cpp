// SPDX-License-Identifier: GPL-3.0-or-later
// The example charts installed with the program: each opens and draws as it is.

#include "chart/draw_chart.h"
#include "chart/mapping.h"
#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace tavorin {
namespace {

std::vector<std::string> ExampleFiles() {
  std::vector<std::string> names;
  const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
  for (const QString& name : examples.entryList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name))
    names.push_back(name.toStdString());
  return names;
}

class Example : public ::testing::TestWithParam<std::string> {
 protected:
  QString Path() const {
    return QDir(QStringLiteral(TAVORIN_EXAMPLES)).filePath(QString::fromStdString(GetParam()));
  }
};

TEST_P(Example, LoadsAsWrittenAndDraws) {
  ChartState state;
  const LoadResult loaded = LoadChartFile(Path(), state);
  ASSERT_TRUE(static_cast<bool>(loaded)) << loaded.Reason();
  EXPECT_FALSE(state.caption.isEmpty());
  EXPECT_GE(state.ScaleMode, FirstScaleMode);
  EXPECT_LE(state.ScaleMode, LastScaleMode);
  // Exactly the bytes the program writes for it: nothing the reader had to forgive.
  EXPECT_EQ(ChartFileBytes(state), ReadTestFile(Path()));

  // Values with one decimal and the decimal comma, as a teacher types them.
  static const QRegularExpression oneDecimal(QStringLiteral("^-?\\d+,\\d$"));
  for (const int row : {TemperatureRow, PrecipitationRow}) {
    for (int month = 1; month <= MonthCount; ++month) {
      const QString& text = Cell(state, month, row);
      EXPECT_TRUE(oneDecimal.match(text).hasMatch()) << text << " in month " << month;
      EXPECT_EQ(ConvertCellText(text).kind, CellTextKind::Number) << text;
    }
  }

  QImage picture;
  EXPECT_NO_THROW(DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture));
  EXPECT_EQ(picture.size(), QSize(ChartImageWidth, DefaultChartImageHeight));
}

INSTANTIATE_TEST_SUITE_P(Installed, Example, ::testing::ValuesIn(ExampleFiles()), [](const auto& info) {
  std::string name = info.param.substr(0, info.param.size() - 4);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

TEST(Examples, IncludeTheChartMakeRunOpens) {
  const auto files = ExampleFiles();
  EXPECT_NE(std::find(files.begin(), files.end(), "Ljubljana.tvr"), files.end());
}

}  // namespace
}  // namespace tavorin
