#pragma once

#include "chart/chart_state.h"

#include <QString>

#include <optional>

namespace tavorin {

inline constexpr char16_t AskSaveBeforeNew[] = u"Ali želiš najprej shraniti staro datoteko?";
inline constexpr char16_t AskSaveChanges[] = u"Ali želiš shraniti spremembe?";
inline constexpr char16_t AskSaveNewChart[] = u"Ali želiš shraniti ta tavorin?";

enum class Answer { Yes, No, Cancel };

// The dialogs the file commands need; the window shows real ones, tests script them.
class ChartDialogs {
 public:
  virtual ~ChartDialogs() = default;
  // A question with the buttons Yes and No; closing it otherwise is Cancel.
  virtual Answer Ask(const QString& question) = 0;
  virtual std::optional<QString> OpenPath() = 0;
  virtual std::optional<QString> SavePath() = 0;
  // Where to save a picture of the chart; its ending names the format.
  virtual std::optional<QString> SavePicturePath() = 0;
  virtual void ShowError(const QString& message) = 0;
};

// What shows a chart document: the window, or a stand-in in tests.
class ChartView {
 public:
  virtual ~ChartView() = default;
  // The whole chart was replaced (New, Open): show its texts and preset in the controls.
  virtual void ShowChart() = 0;
  // Draws the chart afresh; throws ChartFloatError for a value it cannot place.
  virtual void Redraw() = 0;
  // Sets the window's caption from the file name.
  virtual void UpdateCaption() = 0;
  // Height of the picture shown, in chart pixels.
  virtual int PictureHeight() const = 0;
};

// The one owner of the chart state, its file name and its unsaved-changes flag.
class ChartDocument final {
 public:
  explicit ChartDocument(ChartView& view) : m_view(view) {}

  ChartView& View() const { return m_view; }

  const ChartState& Chart() const { return m_chart; }
  // Replaces the whole chart and shows it; draws nothing and leaves the flag alone.
  void SetChart(const ChartState& chart);
  const QString& FileName() const { return m_fileName; }
  void SetFileName(const QString& path) { m_fileName = path; }
  bool Modified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  // The user's own changes: each one is kept as unsaved and redrawn.
  void EditCell(int month, int row, const QString& text);
  void EditCaption(const QString& text);
  void ChooseScaleMode(int scaleMode);

 private:
  ChartView& m_view;
  ChartState m_chart;
  QString m_fileName;
  bool m_modified = false;
};

// Each command returns false where it stopped: cancelled, or an error was shown.

// With unsaved changes, asks whether to save them first and does so on Yes.
bool SaveChangesFirst(ChartDocument& document, ChartDialogs& dialogs);

bool NewChart(ChartDocument& document, ChartDialogs& dialogs);
bool OpenChart(ChartDocument& document, ChartDialogs& dialogs);
// Reads `path` into an emptied copy of the chart; a file that cannot be read changes nothing.
bool OpenChartFile(ChartDocument& document, ChartDialogs& dialogs, const QString& path);
bool SaveChart(ChartDocument& document, ChartDialogs& dialogs);
bool SaveChartAs(ChartDocument& document, ChartDialogs& dialogs);
// A chart file dropped on the window: opened as Open does, after the same question.
bool OpenDroppedChart(ChartDocument& document, ChartDialogs& dialogs, const QString& path);
// Saves the chart as a picture: PNG large enough to print, SVG or PDF.
bool SavePicture(ChartDocument& document, ChartDialogs& dialogs);
// Whether the window may close, after asking about unsaved changes.
bool MayCloseChart(ChartDocument& document, ChartDialogs& dialogs);

// The file named on the command line. A path with no file there yet names a new chart.
void OpenChartAtStart(ChartDocument& document, ChartDialogs& dialogs, const QString& path);

// "Tavorin", or "Tavorin - " and the file's name with its extension turned into a blank.
QString WindowCaption(const QString& chartFileName);

}  // namespace tavorin
