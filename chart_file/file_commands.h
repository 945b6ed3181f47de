#pragma once

#include "chart_file/file_stamp.h"

#include <QString>

#include <optional>

namespace tavorin {

class ChartDocument;

inline constexpr char16_t AskSaveBeforeNew[] = u"Ali želiš najprej shraniti staro datoteko?";
inline constexpr char16_t AskSaveChanges[] = u"Ali želiš shraniti spremembe?";
inline constexpr char16_t AskSaveNewChart[] = u"Ali želiš shraniti ta tavorin?";

enum class Answer { Yes, No, Cancel };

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
  virtual void ShowError(const QString& message) = 0;
};

// New, Open, Save, Save as and closing, on one chart document: each command returns false
// where it stopped (cancelled, or an error was shown).
class FileCommands final {
 public:
  FileCommands(ChartDocument& document, ChartDialogs& dialogs) : m_document(document), m_dialogs(dialogs) {}

  // With unsaved changes, asks whether to save them first and does so on Yes.
  bool SaveChangesFirst();
  bool New();
  bool Open();
  // Reads `path` into an emptied copy of the chart; a file that cannot be read changes nothing.
  bool OpenFile(const QString& path);
  // A chart file dropped on the window: opened as Open does, after the same question.
  bool OpenDropped(const QString& path);
  bool Save();
  bool SaveAs();
  // Whether the window may close, after asking about unsaved changes.
  bool MayClose();
  // The file named on the command line. A path with no file there yet names a new chart.
  void OpenAtStart(const QString& path);

 private:
  bool AskToSave(const char16_t* question);
  bool SaveTo(const QString& path);
  bool MaySaveOverOwnFile();

  ChartDocument& m_document;
  ChartDialogs& m_dialogs;
  // The file as this chart last read or wrote it; nothing while no file was there.
  std::optional<FileStamp> m_stamp;
};

}  // namespace tavorin
