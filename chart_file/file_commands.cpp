#include "chart_file/file_commands.h"

#include "chart_file/chart_file.h"
#include "chart_file/save_questions.h"
#include "document/chart_document.h"

#include <QFileInfo>

namespace tavorin {

namespace {

ChartState WithoutCells(ChartState chart) {
  chart.temperatures = {};
  chart.precipitation = {};
  return chart;
}

}  // namespace

bool FileCommands::SaveTo(const QString& path) {
  QString error;
  std::optional<FileStamp> stamp;
  if (SaveChartFile(path, m_document.Chart(), &error, &stamp)) {
    m_stamp = stamp;
    return true;
  }
  m_dialogs.ShowError(error);
  return false;
}

// With unsaved changes: Yes saves them, No lets them go, no answer stops the command.
bool FileCommands::AskToSave(const char16_t* question) {
  if (!m_document.Modified()) return true;
  switch (m_dialogs.Ask(QString::fromUtf16(question))) {
    case Answer::Yes:
      return Save();
    case Answer::No:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

// Whether a save to the chart's own file may go ahead: another program or window may have
// written it since. A file that has gone is written again: there is nothing to lose.
bool FileCommands::MaySaveOverOwnFile() {
  const QString& path = m_document.FileName();
  if (!QFileInfo::exists(path)) return true;
  if (TakeChartFileStamp(path) == m_stamp) return true;
  // With no stamp there was no file when the chart got its name: one has appeared.
  return m_dialogs.Confirm(m_stamp ? ChangedOnDiskQuestion(path) : ReplaceQuestion(path));
}

bool FileCommands::SaveChangesFirst() { return AskToSave(AskSaveBeforeNew); }

bool FileCommands::New() {
  if (!SaveChangesFirst()) return false;
  ChartState chart = WithoutCells(m_document.Chart());
  chart.caption.clear();  // the preset stays
  m_stamp.reset();
  m_document.Replace(chart, {});
  return true;
}

bool FileCommands::Open() {
  if (!SaveChangesFirst()) return false;
  const auto path = m_dialogs.OpenPath();
  if (!path) return false;
  return OpenFile(*path);
}

bool FileCommands::OpenFile(const QString& path) {
  ChartState chart = WithoutCells(m_document.Chart());
  const LoadResult loaded = LoadChartFile(path, chart);
  if (!loaded.opened) {
    m_dialogs.ShowError(loaded.error);
    return false;
  }
  m_stamp = loaded.stamp;
  m_document.Replace(chart, path);
  return true;
}

bool FileCommands::OpenDropped(const QString& path) { return SaveChangesFirst() && OpenFile(path); }

bool FileCommands::Save() {
  if (!m_document.FileName().isEmpty()) {
    if (!MaySaveOverOwnFile() || !SaveTo(m_document.FileName())) return false;
    m_document.SetModified(false);
    return true;
  }
  return SaveAs();
}

bool FileCommands::SaveAs() {
  std::optional<QString> path;
  // "Ne" to replacing a file goes back to the choice, at that name, as the platform's own
  // question does: the user slipped and wants another name, not to give up saving.
  do {
    path = m_dialogs.SavePath(path.value_or(QString()));
    if (!path || path->isEmpty()) return false;
  } while (QFileInfo::exists(*path) && !m_dialogs.Confirm(ReplaceQuestion(*path)));
  // A failed save keeps the chosen name, so the next Save tries there again; the file as the
  // user agreed to replace it is what that Save must find.
  m_stamp = TakeChartFileStamp(*path);
  m_document.SetFileName(*path);
  if (!SaveTo(*path)) return false;
  m_document.SetModified(false);
  return true;
}

bool FileCommands::MayClose() {
  return AskToSave(m_document.FileName().isEmpty() ? AskSaveNewChart : AskSaveChanges);
}

void FileCommands::OpenAtStart(const QString& path) {
  ChartState chart = WithoutCells(m_document.Chart());
  const LoadResult loaded = LoadChartFile(path, chart);
  if (loaded.opened) {
    m_stamp = loaded.stamp;
    m_document.Replace(chart, path);
  } else if (QFileInfo::exists(path)) {
    m_dialogs.ShowError(loaded.error);
  } else {
    m_stamp.reset();
    m_document.SetFileName(path);  // a new chart, to be saved there
  }
}

}  // namespace tavorin
