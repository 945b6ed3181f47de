// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/comparison.h"

#include "base/system_path.h"
#include "chart/geometry.h"
#include "chart/scale.h"
#include "document/chart_document.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"
#include "pictures/picture_file.h"
#include "pictures/worksheet.h"
#include "platform/program_folder.h"
#include "window/chart_picture.h"
#include "window/chart_zoom.h"
#include "window/example_charts.h"
#include "window/figure_rows.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavorin {

namespace {

// Wide enough for the figures' longest names and the type's meaning a line or two.
constexpr int kSideWidth = 260;

// Figures a row each, their names in the first column, as beside the current chart.
QGridLayout* FigureGrid(QWidget& parent, std::span<QLabel*> names, std::span<QLabel*> values,
                        const QString& valueName) {
  // The grid is made without a parent widget; the caller's column takes it in with addLayout,
  // while the labels AddFigureRows makes belong to `parent`.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(0);
  AddFigureRows(parent, *grid, names, values, valueName);
  // Column 1 holds the values and takes the spare width, so the names' column stays as narrow as
  // its longest name.
  grid->setColumnStretch(1, 1);
  return grid;
}

// The preset that holds both, by the worksheet's rule of one scale for all its charts.
SharedScale BothScale(const ChartState& own, const ChartState& other) {
  // A worksheet of just these two charts, the entries' other members left empty, so the shared
  // scale is chosen from the two charts alone.
  Worksheet both;
  both.charts = {{own, {}, {}}, {other, {}, {}}};
  return SharedWorksheetScale(both);
}

}  // namespace

// Built as a sibling of the own panel and hidden; it joins no layout until the first Open puts it
// in a row beside that panel.
ChartComparison::ChartComparison(QMainWindow& window, const ChartDocument& document, QWidget& ownPanel,
                                 QWidget& ownPicture)
    : QFrame(ownPanel.parentWidget()), m_window(window), m_document(document), m_ownPanel(ownPanel) {
  setObjectName(QStringLiteral("Primerjava"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  m_picture = new ChartPicture(this);
  m_picture->setObjectName(QStringLiteral("PrimerjavaSlika"));
  m_picture->setAccessibleName(QStringLiteral("Primerjani tavorin"));
  m_picture->setFocusPolicy(Qt::ClickFocus);
  // Starts at 1×; Draw later sets the scale the window asks for.
  m_picture->SetZoom(LeastZoom, LeastZoom);
  row->addWidget(m_picture);

  auto* side = new QWidget(this);
  // A fixed width: the word-wrapped labels change height with their text, never the side's width.
  side->setFixedWidth(kSideWidth);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(6, 3, 3, 3);
  column->setSpacing(0);
  m_place = new QLabel(side);
  m_place->setObjectName(QStringLiteral("PrimerjavaKraj"));
  column->addWidget(m_place);
  column->addLayout(FigureGrid(*side, m_names, m_values, QStringLiteral("PrimerjavaFigure%1")));
  m_type = new QLabel(side);
  m_type->setObjectName(QStringLiteral("PrimerjavaTip"));
  m_meaning = new QLabel(side);
  m_meaning->setObjectName(QStringLiteral("PrimerjavaPomen"));
  m_preset = new QLabel(side);
  m_preset->setObjectName(QStringLiteral("PrimerjavaNastavitev"));
  for (QLabel* label : {m_type, m_meaning, m_preset}) {
    label->setWordWrap(true);
    column->addWidget(label);
  }
  column->addSpacing(6);
  auto* title = new QLabel(QStringLiteral("Razlika (desni tavorin - levi):"), side);
  column->addWidget(title);
  column->addLayout(FigureGrid(*side, m_differenceNames, m_differences, QStringLiteral("Razlika%1")));
  column->addStretch(1);
  row->addWidget(side);
  hide();

  m_compareFile = new QAction(QStringLiteral("Primerjaj &z ..."), this);
  m_compareFile->setObjectName(QStringLiteral("PrimerjajZ1"));
  m_examples = new QMenu(QStringLiteral("Primerjaj s pr&imerom"), &window);
  m_examples->setObjectName(QStringLiteral("PrimerjajSPrimerom1"));
  // Each example's place becomes its item's text with "&" doubled so Qt shows it as written rather
  // than as a shortcut mark; the path is captured by value for the action.
  for (const ExampleChart& example : FindExamples(ExampleFolders(PathText(platform::ProgramFolder())))) {
    const QString path = example.path;
    connect(m_examples->addAction(QString(example.place).replace(u'&', QStringLiteral("&&"))),
            &QAction::triggered, this, [this, path] {
              if (const Expected<> opened = Open(path); !opened) emit failed(opened.Reason());
            });
  }
  // With no examples found, the empty menu is offered disabled.
  m_examples->setEnabled(!m_examples->isEmpty());
  m_close = new QAction(QStringLiteral("Zapri p&rimerjavo"), this);
  m_close->setObjectName(QStringLiteral("ZapriPrimerjavo1"));
  // Enabled only while a chart is compared; Open enables it and Close disables it.
  m_close->setEnabled(false);
  connect(m_close, &QAction::triggered, this, &ChartComparison::Close);

  // The differences follow every edit of the current chart.
  connect(&m_document, &ChartDocument::chartChanged, this, &ChartComparison::ShowFigures);
  // A replaced chart changes the differences as an edit does; ShowFigures does nothing while no
  // chart is compared.
  connect(&m_document, &ChartDocument::chartReplaced, this, &ChartComparison::ShowFigures);
  // Escape on either picture reaches eventFilter, which ends the comparison.
  ownPicture.installEventFilter(this);
  m_picture->installEventFilter(this);
}

// Without a compared chart, the document's preset where its params match one, else its ScaleMode;
// with one, the preset BothScale picks for the pair.
int ChartComparison::SharedPreset() const {
  if (!m_compared) return PresetOf(m_document.Chart().params).value_or(m_document.Chart().ScaleMode);
  return BothScale(m_document.Chart(), *m_compared).preset;
}

// A copy drawn in the shared preset, so both charts stand on one scale; the document's chart
// itself is never changed here.
ChartState ChartComparison::Shown(const ChartState& chart) const {
  if (!m_compared) return chart;
  ChartState shown = chart;
  shown.ScaleMode = SharedPreset();
  ApplyScaleMode(shown.ScaleMode, shown.params);
  return shown;
}

// On a file that cannot be loaded, the loader's errors come back joined one per line and the
// window's layout is left as it was.
Expected<> ChartComparison::Open(const QString& path) {
  // Read and tried as a worksheet's chart is: a file that cannot be drawn is not shown.
  Worksheet loaded = LoadWorksheet({path});
  if (loaded.charts.empty()) return Error{loaded.errors.join(u'\n')};
  // Only on the first opening: the window's size and place are kept for Close, and the own panel
  // is swapped in its layout slot for a row holding it (stretch 1, so it takes the spare width)
  // and this frame. A later Open only replaces the compared chart.
  if (!m_compared) {
    m_sizeBefore = m_window.size();
    m_placeBefore = m_window.pos();
    auto* client = static_cast<QBoxLayout*>(parentWidget()->layout());
    const int at = client->indexOf(&m_ownPanel);
    client->removeWidget(&m_ownPanel);
    m_row = new QHBoxLayout;
    m_row->setSpacing(0);
    m_row->addWidget(&m_ownPanel, 1);
    m_row->addWidget(this);
    client->insertLayout(at, m_row);
  }
  m_compared = std::move(loaded.charts.front().state);
  m_place->setText(QStringLiteral("Primerjava: ") + loaded.charts.front().place);
  m_close->setEnabled(true);
  show();
  ShowFigures();
  emit changed();
  // Grown by the second chart, the window moves left as far as it must to stay on its screen.
  QTimer::singleShot(0, this, [this] {
    const QRect free = m_window.screen()->availableGeometry();
    const QRect frame = m_window.frameGeometry();
    if (frame.right() > free.right())
      m_window.move(std::max(free.left(), free.right() + 1 - frame.width()), m_window.y());
  });
  return {};
}

// Undoes the first Open: the row is emptied, taken out and deleted, the own panel goes back to the
// same index, and the window returns to the size and place saved then.
void ChartComparison::Close() {
  if (!m_compared) return;
  m_compared.reset();
  m_close->setEnabled(false);
  hide();
  auto* client = static_cast<QBoxLayout*>(parentWidget()->layout());
  const int at = client->indexOf(m_row);
  m_row->removeWidget(&m_ownPanel);
  m_row->removeWidget(this);
  client->removeItem(m_row);
  // removeItem only takes the row out of the layout; it is deleted here and reset so the next Open
  // builds a new one.
  delete m_row;
  m_row = nullptr;
  client->insertWidget(at, &m_ownPanel);
  emit changed();
  m_window.resize(m_sizeBefore);
  m_window.move(m_placeBefore);
}

// The side shows the compared chart's figures, and the differences as the compared chart's figures
// less the document's, as the title says: right less left.
void ChartComparison::ShowFigures() {
  if (!m_compared) return;
  const LessonFigures own = ComputeFigures(m_document.Chart());
  const LessonFigures other = ComputeFigures(*m_compared);
  ShowFigureRows(m_names, m_values, FigureLines(other));
  m_type->setText(QStringLiteral("Podnebni tip: ") + TypeCode(other));
  m_meaning->setText(TypeMeaning(other));
  ShowFigureRows(m_differenceNames, m_differences, DifferenceLines(own, other));
  // The document's own preset is kept; where it differs, the panel says so.
  const SharedScale scale = BothScale(m_document.Chart(), *m_compared);
  const int shared = scale.preset;
  QString preset = QStringLiteral("Oba v nastavitvi »%1«.").arg(PresetName(shared));
  // The saved preset is noted only when the document's params match a preset that differs from the
  // shared one.
  if (const std::optional<int> own = PresetOf(m_document.Chart().params); own && *own != shared)
    preset += QStringLiteral(" Levi tavorin ima shranjeno »%1«.").arg(PresetName(*own));
  // A non-empty `unheld` means no preset takes in every value of both charts.
  if (!scale.unheld.isEmpty()) preset += QStringLiteral(" Vseh vrednosti ne zajame nobena nastavitev.");
  m_preset->setText(preset);
}

// The window passes the own picture's height and scales, so the compared chart is drawn to the
// same size.
void ChartComparison::Draw(int height, int zoom, int held) {
  if (!m_compared) return;
  // Read and drawn when it was opened: a failure here leaves the chart as far as it was drawn.
  m_picture->SetZoom(zoom, held);
  m_picture->ShowFixed(Shown(*m_compared), height);
}

// The own picture on the left, the compared one on the right, as tall as the taller; the shorter's
// empty part stays white. Example: 600×400 and 600×450 give 1200×450.
QImage ChartComparison::PairPicture(const QImage& own) const {
  const QImage& other = m_picture->Picture();
  QImage pair(own.width() + other.width(), std::max(own.height(), other.height()), QImage::Format_RGB32);
  pair.fill(Qt::white);
  QPainter painter(&pair);
  painter.drawImage(0, 0, own);
  painter.drawImage(own.width(), 0, other);
  painter.end();
  return pair;
}

// One chart, as given, without a comparison; otherwise both in the shared preset, the document's
// first.
Expected<> ChartComparison::Print(const ChartState& own, int height, QPagedPaintDevice& printer) const {
  if (!m_compared) return PrintChart(own, height, printer);
  const std::array<ChartState, 2> both{Shown(own), Shown(*m_compared)};
  return PrintCharts(both, height, printer);
}

// Escape is taken and ends the comparison only while one is open; any other event, or Escape with
// none open, goes on as usual.
bool ChartComparison::eventFilter(QObject* watched, QEvent* event) {
  if (m_compared && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Close();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace tavorin
