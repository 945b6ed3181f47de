// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's undo history on a document alone, without a window.

#include "document/chart_document.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavorin {
namespace {

struct HistoryCase {
  const char* name;
  std::function<void(ChartDocument&, ChartHistory&)> actions;
  int steps;  // what Undo can take back
  bool modified;
  std::function<bool(const ChartState&)> holds;
};

class History : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(History, KeepsItsStepsAndTheSavedState) {
  ChartDocument document;
  ChartHistory& history = document.History();
  ChartState start = ChartWith({u"1"}, {u"10"});
  start.caption = QStringLiteral("Kraj");
  start.ScaleMode = 7;  // a file's mode that names no preset
  document.Replace(start, QStringLiteral("/tmp/kraj.tvr"));
  GetParam().actions(document, history);
  EXPECT_EQ(history.Stack().index(), GetParam().steps);
  EXPECT_EQ(document.Modified(), GetParam().modified);
  EXPECT_TRUE(GetParam().holds(document.Chart()));
}

const QString k2 = QStringLiteral("2");
const QString k25 = QStringLiteral("25");

const HistoryCase kCases[] = {
    {"TypingOneCellIsOneStep",
     [](ChartDocument&, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       h.SetCell(1, TemperatureRow, k25);
     },
     1, true, [](const ChartState& c) { return c.temperatures[0] == k25; }},
    {"TypingBackToTheStartLeavesNoStep",
     [](ChartDocument&, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       h.SetCell(1, TemperatureRow, QStringLiteral("1"));
     },
     0, false, [](const ChartState& c) { return c.temperatures[0] == u"1"; }},
    {"AnEndedStepIsKept",
     [](ChartDocument&, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       h.EndStep();
       h.SetCell(1, TemperatureRow, k25);
       h.Undo();
     },
     1, true, [](const ChartState& c) { return c.temperatures[0] == k2; }},
    {"AnotherCellIsAnotherStep",
     [](ChartDocument&, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       h.SetCell(1, PrecipitationRow, k25);
     },
     2, true, [](const ChartState& c) { return c.precipitation[0] == k25; }},
    {"APasteIsOneStep",
     [](ChartDocument&, ChartHistory& h) {
       h.SetCells({{1, TemperatureRow, k2}, {2, TemperatureRow, k25}, {1, PrecipitationRow, k2}});
       h.Undo();
     },
     0, false, [](const ChartState& c) { return c.temperatures[0] == u"1" && c.temperatures[1].isEmpty(); }},
    {"TheCaptionUntilTheStepEnds",
     [](ChartDocument&, ChartHistory& h) {
       h.SetCaption(QStringLiteral("Kr"));
       h.SetCaption(QStringLiteral("Kranj"));
     },
     1, true, [](const ChartState& c) { return c.caption == u"Kranj"; }},
    {"APresetUndoneGivesBackAModeOfNoPreset",
     [](ChartDocument&, ChartHistory& h) {
       h.SetScaleMode(2);
       h.Undo();
     },
     0, false,
     [](const ChartState& c) { return c.ScaleMode == 7 && c.params == *PresetParams(StartScaleMode); }},
    {"SavedStateIsUnmodified",
     [](ChartDocument& d, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       d.MarkSaved();
     },
     1, false, [](const ChartState& c) { return c.temperatures[0] == k2; }},
    {"UndoneBehindTheSavedStateIsModified",
     [](ChartDocument& d, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       d.MarkSaved();
       h.Undo();
     },
     0, true, [](const ChartState& c) { return c.temperatures[0] == u"1"; }},
    {"TypingAfterTheSaveIsAStepOfItsOwn",
     [](ChartDocument& d, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       d.MarkSaved();
       h.SetCell(1, TemperatureRow, k25);
       h.Undo();
     },
     1, false, [](const ChartState& c) { return c.temperatures[0] == k2; }},
    {"AReplacedChartStartsAFreshHistory",
     [](ChartDocument& d, ChartHistory& h) {
       h.SetCell(1, TemperatureRow, k2);
       d.Replace(ChartState{}, {});
       h.Undo();
     },
     0, false, [](const ChartState& c) { return c == ChartState{}; }},
};

INSTANTIATE_TEST_SUITE_P(Steps, History, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorin
