// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"

#include <QObject>
#include <QSize>
#include <QWidget>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;

namespace tavorin {

class ChartDocument;
class ChartPicture;

// The chart on a screen at a whole scale: as the export draws it at that scale, every
// pixel rule K pixels wide and the text K times its size.
inline constexpr int LeastZoom = 1;
inline constexpr int MostZoom = 8;

// The largest whole scale, LeastZoom to MostZoom, at which `least` (the room that must be
// whole at 1×: by default the chart with its caption) fits `area` K times larger; LeastZoom
// where not even that fits.
int FittingZoom(QSize area, QSize least = {});

// The chart alone on the whole screen with its figures beside it, as large as the screen
// holds both: for a class at the back of the room. Esc or F11 ends it.
class ChartProjection final : public QWidget {
  Q_OBJECT
 public:
  ChartProjection(const ChartDocument& document, QWidget* parent);
  int Zoom() const { return m_zoom; }
  ChartPicture& Picture() const { return *m_picture; }

 signals:
  void ended();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Show();
  const ChartDocument& m_document;
  ChartPicture* m_picture = nullptr;
  QWidget* m_figures = nullptr;
  std::array<QLabel*, 7> m_names{};
  std::array<QLabel*, 7> m_values{};
  QLabel* m_type = nullptr;
  QLabel* m_meaning = nullptr;
  QLabel* m_beyond = nullptr;
  int m_zoom = LeastZoom;
};

// The window's "Pogled": the chart at a chosen scale ("Povečava", Ctrl+plus, Ctrl+minus,
// Ctrl+0), at the largest that fits the window ("Prilagodi oknu"), or on the full screen
// (F11). The scale is the window's view alone: the chart, its copy and its files stay as
// they are.
class ChartZoom final : public QObject {
  Q_OBJECT
 public:
  // `panel` holds `picture` and, beside it, what the chart must leave room for.
  ChartZoom(QMainWindow& window, QFrame& panel, ChartPicture& picture, const ChartDocument& document);

  QMenu& Menu() const { return *m_menu; }
  // "Povečava", for the chart's context menu as well.
  QMenu& ZoomMenu() const { return *m_zoomMenu; }
  bool Fitting() const { return m_fitting; }
  // The full screen's view while it is up, else null.
  ChartProjection* Projection() const { return m_projection; }

  void SetZoom(int zoom);
  void FitWindow();

 signals:
  // The picture's scale changed: the window lays itself out again and redraws.
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The room the controls beside the chart take, whatever its scale.
  int BesideWidth() const;
  // The largest scale the window can take on its screen, maximised.
  int ScreenZoom() const;
  // Where fitting: the scale the panel's size holds now.
  int FitZoom() const;
  void Apply(int zoom, bool fitting);
  void ShowChecked();
  void ToggleFullScreen();

  QMainWindow& m_window;
  QFrame& m_panel;
  ChartPicture& m_picture;
  const ChartDocument& m_document;
  QMenu* m_menu = nullptr;
  QMenu* m_zoomMenu = nullptr;
  std::array<QAction*, MostZoom> m_zooms{};
  QAction* m_fit = nullptr;
  QAction* m_in = nullptr;
  QAction* m_out = nullptr;
  bool m_fitting = false;
  ChartProjection* m_projection = nullptr;
};

}  // namespace tavorin
