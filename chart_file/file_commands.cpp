// SPDX-License-Identifier: GPL-3.0-or-later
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

// A chart too large for the memory left is refused as a file that cannot be opened: the
// window stays, with the chart it had.
QString NoMemoryReason() { return QStringLiteral("zanj ni dovolj pomnilnika"); }

}  // namespace

LoadResult FileCommands::Load(const QString& path, ChartState& chart) {
  try {
    return LoadChartFile(path, chart);
  } catch (const std::bad_alloc&) {
    return Error{CannotOpenMessage(path, NoMemoryReason())};
  }
}

CommandResult FileCommands::SaveTo(const QString& path) {
  const Expected<std::optional<FileStamp>> saved = SaveChartFile(path, m_document.Chart());
  if (!saved) return Fail(saved.Reason());
  m_stamp = *saved;
  if (m_used) m_used(path);
  return CommandResult::Done;
}

CommandResult FileCommands::Fail(const QString& message) {
  m_dialogs.ShowError(message);
  return CommandResult::Failed;
}

// With unsaved changes: Yes saves them, No lets them go, no answer stops the command.
CommandResult FileCommands::AskToSave(const char16_t* question) {
  if (!m_document.Modified()) return CommandResult::Done;
  switch (m_dialogs.Ask(QString::fromUtf16(question))) {
    case Answer::Yes:
      return Save();
    case Answer::No:
      return CommandResult::Done;
    case Answer::Cancel:
      break;
  }
  return CommandResult::Cancelled;
}

// Whether a save to the chart's own file may go ahead: another program or window may have
// written it since. A file that has gone is written again: there is nothing to lose.
CommandResult FileCommands::MaySaveOverOwnFile() {
  const QString& path = m_document.FileName();
  if (!QFileInfo::exists(path) || TakeChartFileStamp(path) == m_stamp) return CommandResult::Done;
  // With no stamp there was no file when the chart got its name: one has appeared.
  return m_dialogs.Confirm(m_stamp ? ChangedOnDiskQuestion(path) : ReplaceUnchosenQuestion(path))
             ? CommandResult::Done
             : CommandResult::Cancelled;
}

CommandResult FileCommands::SaveChangesFirst() { return AskToSave(AskSaveBeforeNew); }

CommandResult FileCommands::New() {
  if (const CommandResult first = SaveChangesFirst(); first != CommandResult::Done) return first;
  ChartState chart = WithoutCells(m_document.Chart());
  chart.caption.clear();  // the preset stays
  m_stamp.reset();
  m_document.Replace(chart, {});
  return CommandResult::Done;
}

CommandResult FileCommands::Open() {
  if (const CommandResult first = SaveChangesFirst(); first != CommandResult::Done) return first;
  const auto path = m_dialogs.OpenPath();
  if (!path) return CommandResult::Cancelled;
  return OpenFile(*path);
}

CommandResult FileCommands::OpenFile(const QString& path) {
  ChartState chart = WithoutCells(m_document.Chart());
  const LoadResult loaded = Load(path, chart);
  if (!loaded) return Fail(loaded.Reason());
  m_stamp = *loaded;
  m_document.Replace(chart, path);
  if (m_used) m_used(path);
  return CommandResult::Done;
}

CommandResult FileCommands::OpenCopy(const QString& path) {
  if (const CommandResult first = SaveChangesFirst(); first != CommandResult::Done) return first;
  ChartState chart = WithoutCells(m_document.Chart());
  if (const LoadResult loaded = Load(path, chart); !loaded) return Fail(loaded.Reason());
  m_stamp.reset();
  m_document.Replace(chart, {});
  return CommandResult::Done;
}

CommandResult FileCommands::OpenDropped(const QString& path) {
  if (const CommandResult first = SaveChangesFirst(); first != CommandResult::Done) return first;
  return OpenFile(path);
}

CommandResult FileCommands::Save() {
  if (m_document.FileName().isEmpty()) return SaveAs();
  if (const CommandResult mayWrite = MaySaveOverOwnFile(); mayWrite != CommandResult::Done) return mayWrite;
  if (const CommandResult saved = SaveTo(m_document.FileName()); saved != CommandResult::Done) return saved;
  m_document.MarkSaved();
  return CommandResult::Done;
}

CommandResult FileCommands::SaveAs() {
  std::optional<QString> path;
  // "Ne" to replacing a file goes back to the choice, at that name, as the platform's own
  // question does: the user slipped and wants another name, not to give up saving.
  do {
    path = m_dialogs.SavePath(path.value_or(QString()));
    if (!path || path->isEmpty()) return CommandResult::Cancelled;
  } while (QFileInfo::exists(*path) && !m_dialogs.Confirm(ReplaceQuestion(*path)));
  // A failed save keeps the chosen name, so the next Save tries there again; the file as the
  // user agreed to replace it is what that Save must find.
  m_stamp = TakeChartFileStamp(*path);
  m_document.SetFileName(*path);
  if (const CommandResult saved = SaveTo(*path); saved != CommandResult::Done) return saved;
  m_document.MarkSaved();
  return CommandResult::Done;
}

CommandResult FileCommands::MayClose() {
  return AskToSave(m_document.FileName().isEmpty() ? AskSaveNewChart : AskSaveChanges);
}

void FileCommands::OpenRecovered(const ChartState& chart, const QString& fileName) {
  m_stamp.reset();
  m_document.ReplaceUnsaved(chart, fileName);
}

void FileCommands::OpenAtStart(const QString& path) {
  ChartState chart = WithoutCells(m_document.Chart());
  const LoadResult loaded = Load(path, chart);
  if (loaded) {
    m_stamp = *loaded;
    m_document.Replace(chart, path);
    if (m_used) m_used(path);
  } else if (QFileInfo::exists(path)) {
    Fail(loaded.Reason());
  } else {
    m_stamp.reset();
    m_document.SetFileName(path);  // a new chart, to be saved there
  }
}

}  // namespace tavorin
