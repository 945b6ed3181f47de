// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_stamp.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavorin {

class ChartDocument;

inline constexpr char16_t AskSaveBeforeNew[] = u"Ali želiš najprej shraniti staro datoteko?";
inline constexpr char16_t AskSaveChanges[] = u"Ali želiš shraniti spremembe?";
inline constexpr char16_t AskSaveNewChart[] = u"Ali želiš shraniti ta tavorin?";

enum class Answer { Yes, No, Cancel };

// The answer to a question about several things at once: Yes with the one chosen.
struct Choice {
  Answer answer = Answer::Cancel;
  int chosen = 0;  // an index into the list asked about
};

// The dialogs the commands need; the window shows real ones, tests script them.
class ChartDialogs {
 public:
  virtual ~ChartDialogs() = default;
  // A question with the buttons Yes, No and Cancel; closing it otherwise is Cancel.
  virtual Answer Ask(const QString& question) = 0;
  // A question with the buttons Yes and No; true only for Yes.
  virtual bool Confirm(const QString& question) = 0;
  virtual std::optional<QString> OpenPath() = 0;
  // Starts at `suggested` where one is given: the folder and the name in it.
  virtual std::optional<QString> SavePath(const QString& suggested = {}) = 0;
  // Where to save a picture of the chart; its ending names the format.
  virtual std::optional<QString> SavePicturePath() = 0;
  // Several chart files to open together, or nothing when cancelled (or not offered).
  virtual std::optional<QStringList> OpenPaths() { return std::nullopt; }
  // A question about a list, one of which Yes takes; closing it otherwise is Cancel (as is a
  // list not offered).
  virtual Choice Choose(const QString& question, const QStringList& items) {
    (void)question;
    (void)items;
    return {};
  }
  virtual void ShowError(const QString& message) = 0;
  // The folder the next file dialog opens in; empty for the platform's own choice.
  virtual void SetStartFolder(const QString& folder) { (void)folder; }
};

// How a command ended: done, cancelled by the user, or failed (its error shown).
enum class CommandResult { Done, Cancelled, Failed };

// New, Open, Save, Save as and closing, on one chart document.
class FileCommands final {
 public:
  FileCommands(ChartDocument& document, ChartDialogs& dialogs) : m_document(document), m_dialogs(dialogs) {}

  // With unsaved changes, asks whether to save them first and does so on Yes.
  CommandResult SaveChangesFirst();
  CommandResult New();
  CommandResult Open();
  // Reads `path` into an emptied copy of the chart; a file that cannot be read changes nothing.
  CommandResult OpenFile(const QString& path);
  // A chart file dropped on the window: opened as Open does, after the same question.
  CommandResult OpenDropped(const QString& path);
  // A chart read from `path` as a new chart with no name, after the same question: Save
  // asks where, so the file it came from (an installed example) is never written.
  CommandResult OpenCopy(const QString& path);
  CommandResult Save();
  CommandResult SaveAs();
  // Whether the window may close (Done), after asking about unsaved changes.
  CommandResult MayClose();
  // A chart brought back from its recovery copy: unsaved whatever is undone, under its file
  // name. The file there may be another or changed since, so a save over it asks first.
  void OpenRecovered(const ChartState& chart, const QString& fileName);
  // The file named on the command line. A path with no file there yet names a new chart.
  void OpenAtStart(const QString& path);

  // Told the path of every file the chart was read from or written to under its name, once
  // that succeeded: what a list of recent files keeps.
  void SetFileUsed(std::function<void(const QString& path)> used) { m_used = std::move(used); }

 private:
  CommandResult AskToSave(const char16_t* question);
  // LoadChartFile, and a chart too large for the memory left refused as it refuses a file.
  static LoadResult Load(const QString& path, ChartState& chart);
  CommandResult SaveTo(const QString& path);
  CommandResult MaySaveOverOwnFile();
  // Shows the error.
  CommandResult Fail(const QString& message);

  ChartDocument& m_document;
  ChartDialogs& m_dialogs;
  // The file as this chart last read or wrote it; nothing while no file was there.
  std::optional<FileStamp> m_stamp;
  std::function<void(const QString&)> m_used;
};

}  // namespace tavorin
