// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_zoom.h"

#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/geometry.h"
#include "document/chart_document.h"
#include "lesson/beyond_axes.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"
#include "window/chart_picture.h"
#include "window/figure_rows.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tavorin {

namespace {

// The chart's whole picture, its caption included, at 1×.
constexpr QSize kWholeChart(ChartImageWidth, MinChartImageHeight);
// The controls' text at 1×: the 13 pixels of "MS Sans Serif" 8 points.
constexpr int kTextPixels = 13;
// Between the chart and its figures on the full screen, at 1×.
constexpr int kGap = 12;

// No scale so large that the screen's drawing would pass the largest the chart is drawn at:
// it would be a blurred enlargement.
int MostZoomFor(qreal devicePixelRatio) {
  return std::clamp(static_cast<int>(MaxChartScale / std::max<qreal>(1, devicePixelRatio)), LeastZoom,
                    MostZoom);
}

}  // namespace

int FittingZoom(QSize area, QSize least) {
  if (least.isEmpty()) least = kWholeChart;
  const int zoom = std::min(area.width() / least.width(), area.height() / least.height());
  return std::clamp(zoom, LeastZoom, MostZoom);
}

ChartProjection::ChartProjection(const ChartDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document) {
  setObjectName(QStringLiteral("CelZaslon"));
  setWindowTitle(QStringLiteral("Tavorin - celozaslonski prikaz"));
  // Black on white as the chart is drawn, whatever the desktop's colours.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);
  setAutoFillBackground(true);

  m_picture = new ChartPicture(this);
  m_picture->setObjectName(QStringLiteral("CelZaslonSlika"));
  // A failure is the window's to say; here the chart stays as far as it could be drawn.
  m_picture->Watch(document);
  m_figures = new QWidget(this);
  m_figures->setObjectName(QStringLiteral("CelZaslonPodatki"));
  auto* grid = new QGridLayout(m_figures);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  AddFigureRows(*m_figures, *grid, m_names, m_values, QStringLiteral("CelZaslonPodatek%1"));
  const int below = int(m_names.size());
  m_type = new QLabel(m_figures);
  m_type->setObjectName(QStringLiteral("CelZaslonTip"));
  m_meaning = new QLabel(m_figures);
  m_beyond = new QLabel(m_figures);
  for (QLabel* label : {m_meaning, m_beyond}) label->setWordWrap(true);
  grid->addWidget(m_type, below, 0, 1, 2);
  grid->addWidget(m_meaning, below + 1, 0, 1, 2);
  grid->addWidget(m_beyond, below + 2, 0, 1, 2);
  grid->setRowStretch(below + 3, 1);
  connect(&m_document, &ChartDocument::chartChanged, this, &ChartProjection::Show);
}

void ChartProjection::Show() {
  const ChartState& chart = m_document.Chart();
  const LessonFigures figures = ComputeFigures(chart);
  ShowFigureRows(m_names, m_values, FigureLines(figures));
  m_type->setText(QStringLiteral("Podnebni tip: ") + TypeCode(figures));
  m_meaning->setText(TypeMeaning(figures));
  const QString beyond = BeyondAxesText(FindBeyondAxes(chart));
  m_beyond->setText(beyond);
  m_beyond->setVisible(!beyond.isEmpty());

  // The largest scale at which the chart and its figures, in text as many times larger,
  // stand side by side on the screen.
  QFont text = ControlsQFont(2);  // the outline font: a bitmap strike cannot grow
  const auto figuresWidth = [&](int zoom) {
    text.setPixelSize(kTextPixels * zoom);
    m_figures->setFont(text);
    m_figures->layout()->invalidate();
    return m_figures->sizeHint().width();
  };
  const int most = MostZoomFor(devicePixelRatioF());
  int zoom = std::min(
      most, FittingZoom(size(), QSize(kWholeChart.width() + kGap + figuresWidth(1), kWholeChart.height())));
  while (zoom > LeastZoom && (kWholeChart.width() + kGap) * zoom + figuresWidth(zoom) > width()) --zoom;
  figuresWidth(zoom);
  m_zoom = zoom;
  m_picture->SetZoom(zoom, zoom);
  m_picture->setGeometry(0, 0, kWholeChart.width() * zoom, height());
  const int left = (kWholeChart.width() + kGap) * zoom;
  m_figures->setGeometry(left, kGap * zoom, std::max(0, width() - left), std::max(0, height() - kGap * zoom));
}

void ChartProjection::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ChartProjection::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Show();
}

void ChartProjection::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit ended();
}

ChartZoom::ChartZoom(QMainWindow& window, QFrame& panel, ChartPicture& picture, const ChartDocument& document)
    : QObject(&window), m_window(window), m_panel(panel), m_picture(picture), m_document(document) {
  m_menu = new QMenu(QStringLiteral("Po&gled"), &window);
  m_menu->setObjectName(QStringLiteral("Pogled1"));
  m_zoomMenu = m_menu->addMenu(QStringLiteral("&Povečava"));
  m_zoomMenu->setObjectName(QStringLiteral("Povecava1"));
  auto* group = new QActionGroup(this);
  for (int zoom = LeastZoom; zoom <= MostZoom; ++zoom) {
    QAction* item = m_zoomMenu->addAction(QStringLiteral("&%1×").arg(zoom));
    item->setObjectName(QStringLiteral("Povecava%1x").arg(zoom));
    item->setCheckable(true);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, zoom] { SetZoom(zoom); });
    m_zooms[static_cast<std::size_t>(zoom - LeastZoom)] = item;
  }
  m_zoomMenu->addSeparator();
  m_fit = m_zoomMenu->addAction(QStringLiteral("Prilagodi &oknu"));
  m_fit->setObjectName(QStringLiteral("PrilagodiOknu1"));
  m_fit->setCheckable(true);
  group->addAction(m_fit);
  connect(m_fit, &QAction::triggered, this, &ChartZoom::FitWindow);

  m_in = m_menu->addAction(QStringLiteral("Po&večaj"));
  m_in->setObjectName(QStringLiteral("Povecaj1"));
  // Ctrl and "=" as well: on a keyboard where "+" needs Shift, the key that bears it.
  m_in->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  connect(m_in, &QAction::triggered, this, [this] { SetZoom(m_picture.Zoom() + 1); });
  m_out = m_menu->addAction(QStringLiteral("Po&manjšaj"));
  m_out->setObjectName(QStringLiteral("Pomanjsaj1"));
  m_out->setShortcuts(QKeySequence::ZoomOut);
  connect(m_out, &QAction::triggered, this, [this] { SetZoom(m_picture.Zoom() - 1); });
  QAction* actual = m_menu->addAction(QStringLiteral("&Dejanska velikost"));
  actual->setObjectName(QStringLiteral("DejanskaVelikost1"));
  actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  connect(actual, &QAction::triggered, this, [this] { SetZoom(LeastZoom); });
  m_menu->addSeparator();
  QAction* full = m_menu->addAction(QStringLiteral("&Celozaslonski prikaz"));
  full->setObjectName(QStringLiteral("CelZaslon1"));
  full->setShortcut(QKeySequence(Qt::Key_F11));
  connect(full, &QAction::triggered, this, &ChartZoom::ToggleFullScreen);

  // Only the scales the screen holds are offered; the screen may have changed meanwhile.
  connect(m_menu, &QMenu::aboutToShow, this, &ChartZoom::ShowChecked);
  connect(m_zoomMenu, &QMenu::aboutToShow, this, &ChartZoom::ShowChecked);
  m_panel.installEventFilter(this);
  ShowChecked();
}

int ChartZoom::BesideWidth() const {
  // The controls beside the chart stand that much further right of it at any scale.
  int right = 0;
  for (const QWidget* child : m_panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child != &m_picture && !child->isHidden()) right = std::max(right, child->geometry().right() + 1);
  }
  return std::max(0, right - kWholeChart.width() * m_picture.Zoom()) + m_panel.frameWidth();
}

int ChartZoom::ScreenZoom() const {
  const QScreen* screen = m_window.screen();
  if (!screen) return LeastZoom;
  // All but the chart: beside it, and above the panel as the window's least size holds it;
  // the frame is the window manager's, known once the window is shown.
  const QSize besides(BesideWidth(),
                      m_window.minimumHeight() - m_panel.minimumHeight() + 2 * m_panel.frameWidth());
  const QSize frame = m_window.frameGeometry().size() - m_window.size();
  return std::min(MostZoomFor(m_window.devicePixelRatioF()),
                  FittingZoom(screen->availableGeometry().size() - frame - besides));
}

int ChartZoom::FitZoom() const {
  const QSize area(m_panel.width() - BesideWidth(), m_panel.contentsRect().height());
  return std::min(MostZoomFor(m_window.devicePixelRatioF()), FittingZoom(area));
}

void ChartZoom::SetZoom(int zoom) {
  Apply(std::clamp(zoom, LeastZoom, std::max(m_picture.Zoom(), ScreenZoom())), false);
}

void ChartZoom::FitWindow() { Apply(FitZoom(), true); }

void ChartZoom::Apply(int zoom, bool fitting) {
  if (zoom != m_picture.Zoom() || fitting != m_fitting) {
    m_fitting = fitting;
    m_picture.SetZoom(zoom, fitting ? LeastZoom : zoom);
    emit changed();
  }
  ShowChecked();
}

void ChartZoom::ShowChecked() {
  const int zoom = m_picture.Zoom();
  const int most = std::max(zoom, ScreenZoom());
  for (int k = LeastZoom; k <= MostZoom; ++k) {
    QAction* item = m_zooms[static_cast<std::size_t>(k - LeastZoom)];
    item->setEnabled(k <= most);
    if (!m_fitting && k == zoom) item->setChecked(true);
  }
  if (m_fitting) m_fit->setChecked(true);
  m_in->setEnabled(zoom < most);
  m_out->setEnabled(zoom > LeastZoom);
}

void ChartZoom::ToggleFullScreen() {
  if (m_projection) {
    m_projection->close();
    return;
  }
  m_projection = new ChartProjection(m_document, &m_window);
  m_projection->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_projection, &ChartProjection::ended, this, [this] {
    m_projection = nullptr;
    m_window.activateWindow();
  });
  m_projection->setGeometry(m_window.screen()->geometry());
  m_projection->showFullScreen();
  m_projection->activateWindow();
}

bool ChartZoom::eventFilter(QObject* watched, QEvent* event) {
  // Once the resize is over: fitted to the window, the scale follows its size; else the
  // scales offered are those the window's screen holds.
  if (watched == &m_panel && event->type() == QEvent::Resize)
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (m_fitting)
            Apply(FitZoom(), true);
          else
            ShowChecked();
        },
        Qt::QueuedConnection);
  return QObject::eventFilter(watched, event);
}

}  // namespace tavorin
