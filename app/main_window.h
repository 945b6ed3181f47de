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

  ChartDialogs& m_dialogs;
  ChartClipboard& m_clipboard;

  ChartDocument m_document{*this};
  bool m_showingError = false;

  std::unique_ptr<Ui::Form1> m_ui;
  ChartTableModel* m_model = nullptr;
  std::array<QAction*, 3> m_presets{};
};

}  // namespace tavorin
