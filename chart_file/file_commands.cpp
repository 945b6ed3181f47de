#include "chart_file/file_commands.h"

#include "chart_file/chart_file.h"
#include "chart_file/picture_file.h"

#include <QFileInfo>

namespace tavorin {

void ChartDocument::SetChart(const ChartState& chart) {
  m_chart = chart;
  m_view.ShowChart();
}

void ChartDocument::EditCell(int month, int row, const QString& text) {
  Cell(m_chart, month, row) = text;
  m_modified = true;
  m_view.Redraw();
}

void ChartDocument::EditCaption(const QString& text) {
  m_chart.caption = text;
  m_modified = true;
  m_view.Redraw();
}

void ChartDocument::ChooseScaleMode(int scaleMode) {
  m_chart.ScaleMode = scaleMode;
  ApplyScaleMode(scaleMode, m_chart.params);
  m_modified = true;
  m_view.Redraw();
}

namespace {

bool SaveTo(ChartDocument& document, ChartDialogs& dialogs, const QString& path) {
  QString error;
  if (SaveChartFile(path, document.Chart(), &error)) return true;
  dialogs.ShowError(error);
  return false;
}

ChartState WithoutCells(ChartState chart) {
  chart.temperatures = {};
  chart.precipitation = {};
  return chart;
}

// With unsaved changes: Yes saves them, No lets them go, no answer stops the command.
bool AskToSave(ChartDocument& document, ChartDialogs& dialogs, const char16_t* question) {
  if (!document.Modified()) return true;
  switch (dialogs.Ask(QString::fromUtf16(question))) {
    case Answer::Yes:
      return SaveChart(document, dialogs);
    case Answer::No:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

// The chart as it stands in `path` (empty for a new one): shown, drawn, nothing unsaved.
void ShowSavedChart(ChartDocument& document, const ChartState& chart, const QString& path) {
  document.SetFileName(path);
  document.SetChart(chart);
  document.View().UpdateCaption();
  document.View().Redraw();
  document.SetModified(false);
}

}  // namespace

bool SaveChangesFirst(ChartDocument& document, ChartDialogs& dialogs) {
  return AskToSave(document, dialogs, AskSaveBeforeNew);
}

bool NewChart(ChartDocument& document, ChartDialogs& dialogs) {
  if (!SaveChangesFirst(document, dialogs)) return false;
  ChartState chart = WithoutCells(document.Chart());
  chart.caption.clear();  // the preset stays
  ShowSavedChart(document, chart, {});
  return true;
}

bool OpenChart(ChartDocument& document, ChartDialogs& dialogs) {
  if (!SaveChangesFirst(document, dialogs)) return false;
  const auto path = dialogs.OpenPath();
  if (!path) return false;
  return OpenChartFile(document, dialogs, *path);
}

bool OpenChartFile(ChartDocument& document, ChartDialogs& dialogs, const QString& path) {
  ChartState chart = WithoutCells(document.Chart());
  const LoadResult loaded = LoadChartFile(path, chart);
  if (!loaded.opened) {
    dialogs.ShowError(loaded.error);
    return false;
  }
  ShowSavedChart(document, chart, path);
  return true;
}

bool OpenDroppedChart(ChartDocument& document, ChartDialogs& dialogs, const QString& path) {
  return SaveChangesFirst(document, dialogs) && OpenChartFile(document, dialogs, path);
}

bool SavePicture(ChartDocument& document, ChartDialogs& dialogs) {
  const auto path = dialogs.SavePicturePath();
  if (!path) return false;
  const auto format = PictureFormatFor(*path);
  if (!format) {
    dialogs.ShowError(NoPictureFormatMessage(*path));
    return false;
  }
  const int scale = *format == PictureFormat::Png || *format == PictureFormat::Bmp ? DefaultPrintScale : 1;
  const QString error =
      WritePicture(document.Chart(), document.View().PictureHeight(), scale, *format, *path);
  if (error.isEmpty()) return true;
  dialogs.ShowError(error);
  return false;
}

bool SaveChart(ChartDocument& document, ChartDialogs& dialogs) {
  if (!document.FileName().isEmpty()) {
    if (!SaveTo(document, dialogs, document.FileName())) return false;
    document.SetModified(false);
    return true;
  }
  return SaveChartAs(document, dialogs);
}

bool SaveChartAs(ChartDocument& document, ChartDialogs& dialogs) {
  const auto path = dialogs.SavePath();
  if (!path || path->isEmpty()) return false;
  // A failed save keeps the chosen name, so the next Save tries there again.
  document.SetFileName(*path);
  if (!SaveTo(document, dialogs, *path)) return false;
  document.View().UpdateCaption();
  document.SetModified(false);
  return true;
}

bool MayCloseChart(ChartDocument& document, ChartDialogs& dialogs) {
  return AskToSave(document, dialogs, document.FileName().isEmpty() ? AskSaveNewChart : AskSaveChanges);
}

void OpenChartAtStart(ChartDocument& document, ChartDialogs& dialogs, const QString& path) {
  ChartState chart = WithoutCells(document.Chart());
  const LoadResult loaded = LoadChartFile(path, chart);
  if (!loaded.opened) {
    if (QFileInfo::exists(path)) {
      dialogs.ShowError(loaded.error);
    } else {
      document.SetFileName(path);  // a new chart, to be saved there
    }
    return;
  }
  document.SetFileName(path);
  document.SetChart(chart);
}

QString WindowCaption(const QString& chartFileName) {
  QString caption = QStringLiteral("Tavorin");
  if (chartFileName.isEmpty()) return caption;
#ifdef Q_OS_WIN
  const QString separators = QStringLiteral("\\/:");
#else
  const QString separators = QStringLiteral("/");
#endif
  qsizetype start = 0;
  for (const QChar separator : separators) start = std::max(start, chartFileName.lastIndexOf(separator) + 1);
  QString name = chartFileName.mid(start);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return caption + QStringLiteral(" - ") + name + u' ';
}

}  // namespace tavorin
