// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"
#include "chart/chart_state.h"

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

class QAction;
class QBoxLayout;
class QLabel;
class QMainWindow;
class QMenu;
class QPagedPaintDevice;

namespace tavorin {

class ChartDocument;
class ChartPicture;

// "Primerjaj z ...": the chart of a second place to the right of the current one, read-only,
// both drawn in the first preset that holds them both, with its own figures and type and the
// differences a lesson asks for. The shared preset is the view's alone: the document keeps
// its own, which its file, its undo and "Možnosti" go on showing and changing.
class ChartComparison final : public QFrame {
  Q_OBJECT
 public:
  // Shown to the right of `ownPanel`, the current chart's panel in its parent's box layout;
  // Esc in `ownPicture`, the current chart, ends the comparison too.
  ChartComparison(QMainWindow& window, const ChartDocument& document, QWidget& ownPanel, QWidget& ownPicture);

  // "Primerjaj z ..." (the window asks for the file), "Primerjaj s primerom" and "Zapri
  // primerjavo", for the window's menu.
  QAction& CompareFile() const { return *m_compareFile; }
  QMenu& ExampleMenu() const { return *m_examples; }
  QAction& CloseAction() const { return *m_close; }

  bool Active() const { return m_compared.has_value(); }
  // The first preset that holds both charts, the widest where none does; the document's own
  // while not comparing.
  int SharedPreset() const;
  // `chart` as the window shows it: in the shared preset while comparing.
  ChartState Shown(const ChartState& chart) const;

  // Shows the chart of `path` beside the document's; why not where it cannot be read or drawn.
  Expected<> Open(const QString& path);
  // The window as it was before: its size, its layout and its picture.
  void Close();

  // The compared chart `height` chart pixels high, as the current one is shown.
  void Draw(int height, int zoom, int held);
  // Both charts' own pictures in one, `own` on the left.
  QImage PairPicture(const QImage& own) const;
  // Both charts side by side at their true size on one page.
  Expected<> Print(const ChartState& own, int height, QPagedPaintDevice& printer) const;
  ChartPicture& Picture() const { return *m_picture; }

 signals:
  // Opened or closed: the window lays itself out again and redraws.
  void changed();
  // An example that could not be compared, and why.
  void failed(const QString& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFigures();

  QMainWindow& m_window;
  const ChartDocument& m_document;
  std::optional<ChartState> m_compared;
  QSize m_sizeBefore;
  QPoint m_placeBefore;
  QWidget& m_ownPanel;
  QBoxLayout* m_row = nullptr;  // the two panels while comparing
  ChartPicture* m_picture = nullptr;
  QLabel* m_place = nullptr;
  std::array<QLabel*, 7> m_names{};
  std::array<QLabel*, 7> m_values{};
  QLabel* m_type = nullptr;
  QLabel* m_meaning = nullptr;
  QLabel* m_preset = nullptr;
  std::array<QLabel*, 3> m_differenceNames{};
  std::array<QLabel*, 3> m_differences{};
  QAction* m_compareFile = nullptr;
  QMenu* m_examples = nullptr;
  QAction* m_close = nullptr;
};

}  // namespace tavorin
