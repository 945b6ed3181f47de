// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart_file/file_commands.h"
#include "document/chart_document.h"
#include "lesson/chart_reading.h"
#include "window/chart_clipboard.h"
#include "window/chart_printer.h"
#include "window/recent_files.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QModelIndex;
class QTimer;

namespace Ui {
class Form1;
}

namespace tavorin {

class AccessibleChart;
class ChartComparison;
class ChartDocument;
class ChartZoom;
class CloseGuard;
class ChartTableModel;
class RecoveryCopy;

// The one window: the data grid, the caption field, the chart with its copy button, the
// menus. It hands its chart document what the user does and shows what the document
// announces.
class TForm1 final : public QMainWindow {
  Q_OBJECT
 public:
  TForm1(ChartDocument& document, ChartDialogs& dialogs, ChartClipboard& clipboard,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // The start-up sequence, with the chart file named first in `files`, if any.
  void FormCreate(const QStringList& files);

  // What Slika shows: the picture of the last redraw.
  const QImage& Picture() const;

  // Where "Natisni ..." prints; the platform's dialog unless set.
  void SetPrinter(ChartPrinter& printer) { m_printer = &printer; }

  // Keeps the chart's recovery copy in `folder` while this window runs (RecoveryCopy).
  void KeepRecoveryCopy(const QString& folder);
  // Offers the copies of windows that have gone.
  void OfferRecovery();
  // The recovery copy written now, before the program is ended.
  void WriteRecoveryNow();

  // Errors wait for their box until the event that raised them has returned and no other
  // box or dialog is open: a box run inside a resize or paint event re-enters it.
  void ReportError(const QString& message);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The window built step by step, as the form has it.
  void SetUpForm();
  // Its font, icon and the form's size.
  void SetUpLook();
  // The menu commands and their keys.
  void CreateActions();
  // What the menus list beyond the form's: the worksheet, the examples, undo, recent files.
  void CreateMenus();
  // The data grid on the document's cells.
  void SetUpGrid();
  // The caption field: what it may hold, its notes, its paste and its undo keys.
  void SetUpCaptionField();
  // What the document announces, shown where the window shows it.
  void WatchDocument();
  // The chart, the figures beside it and what a screen reader reads of it.
  void SetUpChartPanel();
  // The note that tells what an edit changed or left out.
  void SetUpNote();
  // The window's least size and its place on the screen.
  void PlaceOnScreen();

  void ShowChart();
  void ShowCaption();
  void UpdateCaption();
  int PictureHeight() const;
  void ShowCheckedPreset();
  // The lesson's figures, the climate type and the values beyond the axes, beside the chart.
  void SetUpFigures();
  // "Pogled": the chart at a larger scale, for the room's projector; the window lays itself
  // out again for each.
  void SetUpZoom();
  void ZoomChanged();
  // "Primerjaj z ...": a second chart, read-only, to the right of the current one.
  void SetUpComparison();
  void CompareClick();
  // The chart read once a change, for the figures and for the screen reader.
  void ShowReading();
  void ShowFigures(const ChartReading& reading);
  // More room for figures that grew past theirs, never less.
  void FitFigures();
  void ScheduleErrors();
  void ShowErrors();
  // The chart's undo and redo in the menu and by their keys.
  void SetUpHistory();
  void ImeKrajaChange(const QString& text);
  void GumbekClick();
  void MozClick(int scaleMode);
  void Nova1Click();
  void Odpri1Click();
  // "Odpri primer": the examples found beside the program, by place; each opens unnamed.
  void SetUpExamples();
  // "Nedavne datoteke" as the settings hold it now: another window may have changed them.
  void ShowRecentFiles();
  void OpenRecent(const QString& path);
  // A list that could not be stored is said once a run: the window goes on without it.
  void RecentStored(const Expected<>& stored);
  void Shani1Click();
  void Shranikot1Click();
  void ShraniSliko1Click();
  void Natisni1Click();
  // The print dialog, for pages that `draw` puts on the printer; what fails there is said
  // once the dialog has closed.
  void PrintPages(const DrawPages& draw);
  // "Natisni delovni list ...": several charts on the pages of one print, as its dialog
  // lays them out.
  void AddWorksheetCommand();
  void PrintWorksheetClick();
  // "Izvozi slike ...": the pictures of several charts into a folder, one a chart.
  void AddExportPicturesCommand();
  void ExportPicturesClick();
  // The chart's file where it is saved as shown, for the commands of several charts.
  QString SavedChartFile() const;
  // A dialog of the window's own, run with the errors waiting for its end.
  bool Accepted(QDialog& dialog);
  void TabelaPaste(const QModelIndex& index, const QString& text);
  void ImeKrajaPaste(const QString& text);
  // A short note below `area`, in the coordinates of `near` (a view's viewport for its
  // cells), on what an edit changed or left out; nothing for an empty one. A tooltip of its own: it waits for
  // no mouse and takes no room in the layout.
  void ShowNote(QWidget* near, const QRect& area, const QString& note);
  void Izhod1Click();
  void Navodila1Click();
  void OProgramu1Click();
  void OQt1Click();

  // The dialogs as the file commands see them: questions and file dialogs at once, errors
  // through ReportError.
  class CommandDialogs final : public ChartDialogs {
   public:
    explicit CommandDialogs(TForm1& form) : m_form(form) {}
    Answer Ask(const QString& question) override;
    bool Confirm(const QString& question) override;
    std::optional<QString> OpenPath() override;
    std::optional<QString> SavePath(const QString& suggested) override;
    std::optional<QString> SavePicturePath() override;
    std::optional<QStringList> OpenPaths() override;
    Choice Choose(const QString& question, const QStringList& items) override;
    void ShowError(const QString& message) override { m_form.ReportError(message); }

   private:
    template <typename Dialog>
    auto Modal(Dialog&& dialog);
    // A file dialog, opened in the chart's folder or the one last used; what it chose is the
    // folder last used.
    template <typename Dialog>
    auto FileDialog(Dialog&& dialog);
    TForm1& m_form;
  };

  // Where the file dialogs open: the chart's own folder, else the one a dialog last chose,
  // else that of the newest recent file, else the user's documents (or home) folder.
  QString DialogFolder() const;
  // What Save as proposes when it has no name yet: the chart's file, else its caption as a
  // name in DialogFolder().
  QString ProposedSavePath() const;

  ChartDocument& m_document;
  ChartHistory& m_history{m_document.History()};
  ChartDialogs& m_dialogs;
  CommandDialogs m_commandDialogs{*this};
  FileCommands m_files{m_document, m_commandDialogs};
  ChartClipboard& m_clipboard;
  RecentFiles m_recent;
  bool m_recentFailureShown = false;
  QString m_lastFolder;  // of the file a file dialog last chose

  QStringList m_pendingErrors;
  bool m_errorsScheduled = false;
  int m_openDialogs = 0;

  std::unique_ptr<Ui::Form1> m_ui;
  ChartTableModel* m_model = nullptr;
  std::array<QAction*, 3> m_presets{};
  QWidget* m_figuresArea = nullptr;
  QWidget* m_verdictArea = nullptr;
  bool m_figuresToFit = false, m_verdictToFit = false, m_fitScheduled = false;
  std::array<QLabel*, 7> m_figureNames{};
  std::array<QLabel*, 7> m_figureValues{};
  QLabel* m_type = nullptr;
  QLabel* m_typeMeaning = nullptr;
  QLabel* m_beyondAxes = nullptr;
  QLabel* m_note = nullptr;
  QTimer* m_noteTimer = nullptr;
  AccessibleChart* m_accessibleChart = nullptr;
  ChartReader m_reader;  // reads the chart once a change for the figures and the description
  CloseGuard* m_closeGuard = nullptr;
  ChartZoom* m_zoom = nullptr;
  ChartComparison* m_comparison = nullptr;
  std::unique_ptr<RecoveryCopy> m_recovery;

  PreviewPrinter m_previewPrinter{this};
  ChartPrinter* m_printer = &m_previewPrinter;
};

}  // namespace tavorin
