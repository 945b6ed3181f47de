// SPDX-License-Identifier: GPL-3.0-or-later
// The chart document announces each change by its signals; its history says what is unsaved.

#include "document/chart_document.h"
#include "test_support.h"
#include "unsaved_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace tavorin {
namespace {

// How often each signal of a document came.
struct Heard {
  std::map<std::string, int> counts;

  explicit Heard(ChartDocument& document) {
    const auto count = [this](const char* name) { return [this, name] { ++counts[name]; }; };
    QObject::connect(&document, &ChartDocument::chartChanged, &document, count("chart"));
    QObject::connect(&document, &ChartDocument::cellChanged, &document, count("cell"));
    QObject::connect(&document, &ChartDocument::cellsChanged, &document, count("cells"));
    QObject::connect(&document, &ChartDocument::captionChanged, &document, count("caption"));
    QObject::connect(&document, &ChartDocument::scaleModeChanged, &document, count("preset"));
    QObject::connect(&document, &ChartDocument::chartReplaced, &document, count("replaced"));
    QObject::connect(&document, &ChartDocument::fileNameChanged, &document, count("name"));
    QObject::connect(&document, &ChartDocument::modifiedChanged, &document, count("modified"));
  }
};

struct ChangeCase {
  const char* name;
  std::function<void(ChartDocument&)> change;
  std::map<std::string, int> heard;
  bool modified;
};

class DocumentChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DocumentChange, IsAnnouncedOnceAndSetsTheFlagAsItShould) {
  ChartDocument document;
  ChartState start = ChartWith({u"1"}, {u"10"});
  start.caption = QStringLiteral("Kraj");
  document.Replace(start, QStringLiteral("/tmp/kraj.tvr"));
  Heard heard(document);
  GetParam().change(document);
  EXPECT_EQ(heard.counts, GetParam().heard);
  EXPECT_EQ(document.Modified(), GetParam().modified);
}

const ChangeCase kChanges[] = {
    {"Cell",
     [](ChartDocument& d) { d.History().SetCell(2, TemperatureRow, QStringLiteral("3")); },
     {{"cell", 1}, {"chart", 1}, {"modified", 1}},
     true},
    {"CellToTheSameText",
     [](ChartDocument& d) { d.History().SetCell(1, TemperatureRow, QStringLiteral("1")); },
     {},
     false},
    {"Cells",
     [](ChartDocument& d) {
       d.History().SetCells({{1, PrecipitationRow, QStringLiteral("5")}, {2, TemperatureRow, {}}});
     },
     {{"cells", 1}, {"chart", 1}, {"modified", 1}},
     true},
    {"Caption",
     [](ChartDocument& d) { d.History().SetCaption(QStringLiteral("Bled")); },
     {{"caption", 1}, {"chart", 1}, {"modified", 1}},
     true},
    {"CaptionToTheSameText",
     [](ChartDocument& d) { d.History().SetCaption(QStringLiteral("Kraj")); },
     {},
     false},
    {"Preset",
     [](ChartDocument& d) { d.History().SetScaleMode(3); },
     {{"preset", 1}, {"chart", 1}, {"modified", 1}},
     true},
    {"Replaced",
     [](ChartDocument& d) {
       MarkUnsaved(d);
       d.Replace(ChartState{}, {});
     },
     {{"replaced", 1}, {"cells", 1}, {"chart", 1}, {"name", 1}, {"modified", 2}},
     false},
    {"FileName", [](ChartDocument& d) { d.SetFileName(QStringLiteral("/tmp/b.tvr")); }, {{"name", 1}}, false},
    {"SameFileName", [](ChartDocument& d) { d.SetFileName(QStringLiteral("/tmp/kraj.tvr")); }, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Changes, DocumentChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Document, APresetChangeAppliesItsScaleParameters) {
  ChartDocument document;
  document.History().SetScaleMode(2);
  EXPECT_EQ(document.Chart().ScaleMode, 2);
  EXPECT_EQ(document.Chart().params, *PresetParams(2));
}

}  // namespace
}  // namespace tavorin
