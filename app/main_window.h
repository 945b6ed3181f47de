#pragma once

#include "app/platform.h"
#include "chart/chart_state.h"
#include "chart_file/file_commands.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;

namespace Ui {
class Form1;
}

namespace tavorin {

class ChartTableModel;

// The one window: the data grid, the caption field, the chart with its copy button, the
// menus. It shows its chart document and hands it what the user does.
class TForm1 final : public QMainWindow, public ChartView {
  Q_OBJECT
 public:
  TForm1(ChartDialogs& dialogs, ChartClipboard& clipboard, QWidget* parent = nullptr);
  ~TForm1() override;

  // The start-up sequence, with the chart file named first in `files`, if any.
  void FormCreate(const QStringList& files);

  ChartDocument& Document() { return m_document; }
  const ChartDocument& Document() const { return m_document; }

  void ShowChart() override;
  void Redraw() override { DrawChart(); }
  void UpdateCaption() override;
  int PictureHeight() const override;

  // What Slika shows: the picture of the last redraw.
  const QImage& Picture() const;

  // Errors wait for their box until the event that raised them has returned and no other
  // box or dialog is open: a box run inside a resize or paint event re-enters it.
  void ReportError(const QString& message);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void SetUpForm();
  void DrawChart();
  void ShowCheckedPreset();
  // Runs an event handler; an error it raises is shown and ends it.
  template <typename Handler>
  void Handle(Handler&& handler);
  void ScheduleErrors();
  void ShowErrors();

  void FormResize();
  void TabelaSetEditText(int month, int row, const QString& text);
  void TabelaKeyPress();
  void ImeKrajaChange(const QString& text);
  void GumbekClick();
  void MozClick(int scaleMode);
  void Nova1Click();
  void Odpri1Click();
  void Shani1Click();
  void Shranikot1Click();
  void ShraniSliko1Click();
  void Izhod1Click();

  // The dialogs as the file commands see them: questions and file dialogs at once, errors
  // through ReportError.
  class CommandDialogs final : public ChartDialogs {
   public:
    explicit CommandDialogs(TForm1& form) : m_form(form) {}
    Answer Ask(const QString& question) override;
    std::optional<QString> OpenPath() override;
    std::optional<QString> SavePath() override;
    std::optional<QString> SavePicturePath() override;
    void ShowError(const QString& message) override { m_form.ReportError(message); }

   private:
    template <typename Dialog>
    auto Modal(Dialog&& dialog);
    TForm1& m_form;
  };

  ChartDialogs& m_dialogs;
  CommandDialogs m_commandDialogs{*this};
  ChartClipboard& m_clipboard;

  ChartDocument m_document{*this};
  QStringList m_pendingErrors;
  QString m_standingFailure;  // of the last redraw, until one succeeds
  bool m_errorsScheduled = false;
  int m_openDialogs = 0;

  std::unique_ptr<Ui::Form1> m_ui;
  ChartTableModel* m_model = nullptr;
  std::array<QAction*, 3> m_presets{};
};

}  // namespace tavorin
