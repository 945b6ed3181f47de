// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_window.h"

#include "base/cp1250_letters.h"
#include "base/system_path.h"
#include "chart/chart_error.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/mapping.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_names.h"
#include "chart_file/recovery_copy.h"
#include "document/chart_document.h"
#include "document/paste_plan.h"
#include "lesson/beyond_axes.h"
#include "lesson/chart_reading.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"
#include "pictures/picture_batch.h"
#include "pictures/picture_file.h"
#include "pictures/worksheet.h"
#include "platform/program_folder.h"
#include "ui_main_window.h"
#include "window/about.h"
#include "window/accessible_chart.h"
#include "window/accessible_names.h"
#include "window/chart_picture.h"
#include "window/chart_zoom.h"
#include "window/close_guard.h"
#include "window/comparison.h"
#include "window/example_charts.h"
#include "window/figure_rows.h"
#include "window/grid/chart_table.h"
#include "window/grid/chart_table_model.h"
#include "window/grid/long_text.h"
#include "window/grid/paste_catcher.h"
#include "window/grid/step_keys.h"
#include "window/grid/storable_text.h"
#include "window/menu_focus.h"
#include "window/pictures_dialog.h"
#include "window/window_caption.h"
#include "window/window_dialogs.h"
#include "window/window_place.h"
#include "window/worksheet_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace tavorin {

namespace {

// The client area below the menu, at 96 pixels per inch; Qt scales the whole window on
// denser screens.
constexpr QSize kClientSize(502, 383);
// Where the form stands on the screen, when the window manager leaves that to it.
constexpr QPoint kFormPosition(200, 108);

constexpr int kNoteMilliseconds = 8000;

// The right panel's free space, beside the chart: above the copy instructions (which begin
// on row 96) and below them (they end on row 213). The least window holds both whole.
constexpr QRect kFiguresArea(250, 3, 248, 91);
constexpr QRect kVerdictArea(250, 219, 248, 72);
constexpr int kNoteWidth = 360;
// The height the least window keeps for the verdict's text, kept on the verdict.
constexpr char kVerdictTextKey[] = "tavorinVerdictText";

// The form's own geometry of `widget`, laid out for "MS Sans Serif" 8 points; kept on the
// widget the first time, so that a later font starts from it again.
QRect Designed(QWidget& widget) {
  static constexpr char kKey[] = "tavorinDesigned";
  if (const QVariant kept = widget.property(kKey); kept.isValid()) return kept.toRect();
  widget.setProperty(kKey, widget.geometry());
  return widget.geometry();
}

// Sizes from the controls' font: the form's own wherever its texts fit, more room where a
// wider or taller font needs it (Windows may give another "MS Sans Serif" than Linux's
// strike). Each text is measured with the margins its control draws around it.
void FitToFont(Ui::Form1& ui) {
  QWidget& figures = *ui.Panel2->findChild<QWidget*>(QStringLiteral("Figures"));
  QWidget& verdict = *ui.Panel2->findChild<QWidget*>(QStringLiteral("Verdict"));
  for (QWidget* area : {&figures, &verdict}) area->layout()->invalidate();
  const QFontMetrics metrics(ui.centralwidget->font());
  // The instructions stand 16 pixels apart: a taller font moves them further.
  const int lineGrowth = std::max(0, metrics.height() - 16);

  // The grid: sections wide enough for the headers and for values like "-10,5", "120,5".
  ChartTable& table = *ui.Tabela;
  const int cellMargin = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
  const int headerMargin = 2 * table.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &table);
  int cellWidth = 0;
  for (const QString& sample : {QStringLiteral("-00,0"), QStringLiteral("000,0")})
    cellWidth = std::max(cellWidth, metrics.horizontalAdvance(sample) + cellMargin + 1);  // and the grid line
  const QAbstractItemModel& model = *table.model();
  for (int column = 0; column < model.columnCount(); ++column)
    cellWidth =
        std::max(cellWidth, metrics.horizontalAdvance(model.headerData(column, Qt::Horizontal).toString()) +
                                headerMargin);
  for (int row = 0; row < model.rowCount(); ++row)
    cellWidth = std::max(
        cellWidth, metrics.horizontalAdvance(model.headerData(row, Qt::Vertical).toString()) + headerMargin);
  const QRect tableDesigned = Designed(table);
  const int section = std::max(tableDesigned.width() / (MonthCount + 1), cellWidth);
  const int rowHeight = std::max(19, metrics.height() + 3);
  for (QHeaderView* header : {table.horizontalHeader(), table.verticalHeader()})
    header->setDefaultSectionSize(header == table.horizontalHeader() ? section : rowHeight);
  table.horizontalHeader()->setFixedHeight(rowHeight);
  table.verticalHeader()->setFixedWidth(section);
  const int grownWidth = (MonthCount + 1) * (section - tableDesigned.width() / (MonthCount + 1));
  const int grownHeight = 3 * (rowHeight - 19);
  table.setGeometry(QRect(tableDesigned.topLeft(), tableDesigned.size() + QSize(grownWidth, grownHeight)));

  // The caption's field after its label, both below the grid.
  QLabel& label1 = *ui.Label1;
  label1.adjustSize();
  label1.move(Designed(label1).topLeft() + QPoint(0, grownHeight));
  const QRect field = Designed(*ui.ImeKraja);
  ui.ImeKraja->setGeometry(std::max(field.x(), label1.geometry().right() + 1 + 5), field.y() + grownHeight,
                           field.width(), std::max(field.height(), metrics.height() + 5));
  const int panel1Height = 90 + grownHeight + std::max(0, ui.ImeKraja->height() - field.height());
  ui.Panel1->setFixedHeight(panel1Height);

  // Beside the chart: the figures, then the copy instructions and the button, then the verdict;
  // beside a chart shown larger, further right.
  const int beside = (ui.Slika->Zoom() - 1) * ChartImageWidth;
  figures.adjustSize();
  const int wide =
      std::max({kFiguresArea.width(), figures.sizeHint().width(), verdict.minimumSizeHint().width()});
  const int figuresHeight = std::max(kFiguresArea.height(), figures.sizeHint().height());
  figures.setGeometry(QRect(kFiguresArea.topLeft() + QPoint(beside, 0), QSize(wide, figuresHeight)));
  const int down = figuresHeight - kFiguresArea.height();
  int step = 0;
  for (QLabel* label : {ui.Label2, ui.Label3}) {
    label->adjustSize();
    label->move(Designed(*label).topLeft() + QPoint(beside, down + lineGrowth * step++));
  }
  QPushButton& button = *ui.Gumbek;
  const QRect buttonDesigned = Designed(button);
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = QRect(QPoint(0, 0), buttonDesigned.size());
  const int buttonEdges =
      buttonDesigned.width() -
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
  button.setGeometry(buttonDesigned.x() + beside, buttonDesigned.y() + down + lineGrowth * step++,
                     std::max(buttonDesigned.width(), metrics.horizontalAdvance(button.text()) + buttonEdges),
                     buttonDesigned.height() + lineGrowth);
  step += 1;  // the button's own growth
  for (QLabel* label : {ui.Label4, ui.Label5}) {
    label->adjustSize();
    label->move(Designed(*label).topLeft() + QPoint(beside, down + lineGrowth * step++));
  }
  // Down to the chart's bottom where its text fits there, so that the chart keeps its height.
  const int verdictTop = kVerdictArea.y() + down + lineGrowth * step;
  const int verdictHeight =
      std::max(kVerdictArea.bottom() + 1 - verdictTop, verdict.layout()->totalHeightForWidth(wide));
  verdict.setGeometry(QRect(QPoint(kVerdictArea.x() + beside, verdictTop), QSize(wide, verdictHeight)));

  // Never so small that the chart, its caption included, or the texts beside it are cut: a
  // copy would lose them without a word. The figures and the verdict keep their whole areas,
  // which the longest figure and meaning fill: the least size does not change with the chart.
  const QRect panel1Shown = ui.Panel1->childrenRect();
  ui.Panel1->setMinimumWidth(panel1Shown.right() + 1);
  // The chart by the least height it keeps, not the height the window now gives it.
  QRect shown(ui.Slika->pos(), QSize(ui.Slika->width(), ui.Slika->minimumHeight()));
  for (QWidget* control :
       {static_cast<QWidget*>(ui.Label2), static_cast<QWidget*>(ui.Label3), static_cast<QWidget*>(ui.Gumbek),
        static_cast<QWidget*>(ui.Label4), static_cast<QWidget*>(ui.Label5)})
    shown |= control->geometry();
  shown |= figures.geometry();
  // The verdict by the room its text takes, which may end above its area's bottom, where a
  // shorter chart would leave the picture its least height.
  const int verdictText = verdict.layout()->totalHeightForWidth(wide);
  verdict.setProperty(kVerdictTextKey, verdictText);
  shown |= QRect(verdict.pos(), QSize(wide, verdictText));
  // Where the scale follows the window, the window keeps no more than the chart at the scale it holds.
  const int unheld = (ui.Slika->Zoom() - ui.Slika->HeldZoom()) * ChartImageWidth;
  ui.Panel2->setMinimumWidth(shown.right() + 1 - unheld);
  ui.Panel2->setMinimumHeight(std::max(
      {MinChartImageHeight, ui.Slika->minimumHeight() + 2 * ui.Panel2->frameWidth(), shown.bottom() + 1}));
}

// Every menu, the bar's and those a field pops up (windows of their own, which take no font
// from the form), in the bar's and the controls' font.
void MenusInFont(const QFont& font) { QApplication::setFont(font, "QMenu"); }

// The same once the window is up: its least size from the new sizes, and no smaller.
void RefitToFont(QMainWindow& form, Ui::Form1& ui) {
  FitToFont(ui);
  // The layouts' kept sizes are those of the old font until they are asked again.
  ui.centralwidget->layout()->invalidate();
  ui.centralwidget->updateGeometry();
  form.layout()->invalidate();
  form.setMinimumSize(InWholeSteps(form.minimumSizeHint(), form.devicePixelRatio()));
  form.resize(form.size().expandedTo(form.minimumSize()));
}

}  // namespace

TForm1::TForm1(ChartDocument& document, ChartDialogs& dialogs, ChartClipboard& clipboard, QWidget* parent)
    : QMainWindow(parent),
      m_document(document),
      m_dialogs(dialogs),
      m_clipboard(clipboard),
      m_ui(std::make_unique<Ui::Form1>()) {
  m_ui->setupUi(this);
  SetUpForm();
}

TForm1::~TForm1() = default;

void TForm1::SetUpForm() {
  SetUpLook();
  CreateActions();
  CreateMenus();
  SetUpGrid();
  SetUpCaptionField();
  WatchDocument();
  SetUpChartPanel();
  SetUpNote();
  m_closeGuard = new CloseGuard(*this);
  PlaceOnScreen();
}

void TForm1::SetUpLook() {
  setFont(ControlsQFont(screen()->devicePixelRatio()));
  MenusInFont(font());
  setWindowIcon(QIcon(QStringLiteral(":/tavorin/tavorin.svg")));
  resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
}

void TForm1::CreateActions() {
  connect(m_ui->Nova1, &QAction::triggered, this, &TForm1::Nova1Click);
  connect(m_ui->Odpri1, &QAction::triggered, this, &TForm1::Odpri1Click);
  connect(m_ui->Shani1, &QAction::triggered, this, &TForm1::Shani1Click);
  connect(m_ui->Shranikot1, &QAction::triggered, this, &TForm1::Shranikot1Click);
  connect(m_ui->ShraniSliko1, &QAction::triggered, this, &TForm1::ShraniSliko1Click);
  connect(m_ui->Natisni1, &QAction::triggered, this, &TForm1::Natisni1Click);
  connect(m_ui->Izhod1, &QAction::triggered, this, &TForm1::Izhod1Click);
  connect(m_ui->Navodila1, &QAction::triggered, this, &TForm1::Navodila1Click);
  connect(m_ui->OProgramu1, &QAction::triggered, this, &TForm1::OProgramu1Click);
  connect(m_ui->OQt1, &QAction::triggered, this, &TForm1::OQt1Click);
  m_ui->Navodila1->setShortcut(QKeySequence::HelpContents);
  // Qt 6.4 has no standard key for Save as, nor for Quit on every platform.
  m_ui->Nova1->setShortcut(QKeySequence::New);
  m_ui->Odpri1->setShortcut(QKeySequence::Open);
  m_ui->Shani1->setShortcut(QKeySequence::Save);
  m_ui->Shranikot1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  m_ui->Natisni1->setShortcut(QKeySequence::Print);
  m_ui->Izhod1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  m_presets = {m_ui->Moz1, m_ui->Moz2, m_ui->Moz3};
  for (int mode = FirstScaleMode; mode <= LastScaleMode; ++mode) {
    connect(m_presets[static_cast<std::size_t>(mode - FirstScaleMode)], &QAction::triggered, this,
            [this, mode] { MozClick(mode); });
  }
}

void TForm1::CreateMenus() {
  AddWorksheetCommand();
  AddExportPicturesCommand();
  SetUpExamples();
  SetUpHistory();
  new MenuFocusReturn(*menuBar());
  m_files.SetFileUsed([this](const QString& path) {
    RecentStored(m_recent.Add(path));
    ShowRecentFiles();
  });
  connect(m_ui->Nedavne1, &QMenu::aboutToShow, this, &TForm1::ShowRecentFiles);
  ShowRecentFiles();
  ShowChart();
}

void TForm1::SetUpGrid() {
  // The form gives the cells 35 by 18 pixels inside their grid lines; the headers match.
  m_model = new ChartTableModel(m_document, m_history, this);
  ChartTable* tabela = m_ui->Tabela;
  tabela->setModel(m_model);
  for (QHeaderView* header : {tabela->horizontalHeader(), tabela->verticalHeader()})
    header->setSectionResizeMode(QHeaderView::Fixed);
  tabela->horizontalHeader()->setFixedHeight(tabela->verticalHeader()->defaultSectionSize());
  tabela->verticalHeader()->setFixedWidth(tabela->horizontalHeader()->defaultSectionSize());
  connect(tabela, &ChartTable::stepEnded, &m_history, &ChartHistory::EndStep);
  connect(tabela, &ChartTable::chartUndo, &m_history, &ChartHistory::Undo);
  connect(tabela, &ChartTable::chartRedo, &m_history, &ChartHistory::Redo);
  connect(tabela, &ChartTable::pasted, this, &TForm1::TabelaPaste);
  connect(tabela, &ChartTable::noted, this, [this](const QString& note) {
    ShowNote(m_ui->Tabela->viewport(), m_ui->Tabela->visualRect(m_ui->Tabela->currentIndex()), note);
  });
}

void TForm1::SetUpCaptionField() {
  auto* captionValidator = new StorableTextValidator(m_ui->ImeKraja);
  m_ui->ImeKraja->setValidator(captionValidator);
  const auto captionNote = [this](const QString& note) {
    ShowNote(m_ui->ImeKraja, m_ui->ImeKraja->rect(), note);
  };
  connect(captionValidator, &StorableTextValidator::noted, this, captionNote);
  connect(new RefusedEditNotifier(*m_ui->ImeKraja), &RefusedEditNotifier::noted, this, captionNote);
  connect(new PasteCatcher(*m_ui->ImeKraja), &PasteCatcher::pasted, this, &TForm1::ImeKrajaPaste);
  auto* captionSteps = new ChartStepKeys(*m_ui->ImeKraja);
  connect(captionSteps, &ChartStepKeys::undo, &m_history, &ChartHistory::Undo);
  connect(captionSteps, &ChartStepKeys::redo, &m_history, &ChartHistory::Redo);
  connect(m_ui->ImeKraja, &QLineEdit::textChanged, this, &TForm1::ImeKrajaChange);
}

void TForm1::WatchDocument() {
  // What the document announces is shown; the chart's picture watches it itself.
  connect(&m_document, &ChartDocument::chartReplaced, this, &TForm1::ShowChart);
  connect(&m_document, &ChartDocument::captionChanged, this, &TForm1::ShowCaption);
  connect(&m_document, &ChartDocument::scaleModeChanged, this, &TForm1::ShowCheckedPreset);
  connect(&m_document, &ChartDocument::fileNameChanged, this, &TForm1::UpdateCaption);
  connect(&m_document, &ChartDocument::chartChanged, this, &TForm1::ShowReading);
}

void TForm1::SetUpChartPanel() {
  connect(m_ui->Gumbek, &QPushButton::clicked, this, &TForm1::GumbekClick);
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
  m_ui->Slika->setMinimumHeight(MinChartImageHeight);
  SetUpFigures();
  const ChartReading& reading = m_reader.Read(m_document.Chart());
  ShowFigures(reading);
  FitToFont(*m_ui);
  NameControls(*m_ui);
  m_accessibleChart = new AccessibleChart(*m_ui->Slika, m_document, m_clipboard);
  m_accessibleChart->Show(reading);
  SetUpZoom();
  SetUpComparison();
  setTabOrder(m_ui->ImeKraja, m_ui->Slika);
  setTabOrder(m_ui->Slika, m_ui->Gumbek);
  // Drawn from now on at each change, size and screen; what fails is said in one box.
  connect(m_ui->Slika, &ChartPicture::drawingFailed, this, &TForm1::ReportError);
  m_ui->Slika->Watch(m_document);
}

void TForm1::SetUpNote() {
  m_note = new QLabel(this, Qt::ToolTip);
  m_note->setObjectName(QStringLiteral("note"));
  m_note->setForegroundRole(QPalette::ToolTipText);
  m_note->setBackgroundRole(QPalette::ToolTipBase);
  m_note->setAutoFillBackground(true);
  m_note->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_note->setMargin(3);
  m_note->setMaximumWidth(kNoteWidth);
  m_noteTimer = new QTimer(this);
  m_noteTimer->setSingleShot(true);
  m_noteTimer->setInterval(kNoteMilliseconds);
  connect(m_noteTimer, &QTimer::timeout, m_note, &QWidget::hide);
}

void TForm1::PlaceOnScreen() {
  // Asked for, so that the window also stands there without a window manager; on a small
  // screen, or at a large scale, no larger than its free area: the picture gives up height.
  // The frame is the window manager's, known once shown: the style's title bar meanwhile.
  const int edge = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  const QMargins frame(edge, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + edge, edge,
                       edge);
  setMinimumSize(InWholeSteps(minimumSizeHint(), screen()->devicePixelRatio()));
  const QRect place = PlaceWindow(kFormPosition, size().expandedTo(minimumSize()), minimumSize(), frame,
                                  screen()->availableGeometry());
  move(place.topLeft());
  resize(place.size().shrunkBy(frame));
}

void TForm1::SetUpZoom() {
  m_zoom = new ChartZoom(*this, *m_ui->Panel2, *m_ui->Slika, m_document);
  menuBar()->insertMenu(m_ui->Pomoc1->menuAction(), &m_zoom->Menu());
  m_ui->Slika->addAction(m_zoom->ZoomMenu().menuAction());  // in the chart's context menu too
  connect(m_zoom, &ChartZoom::changed, this, &TForm1::ZoomChanged);
}

void TForm1::SetUpComparison() {
  // Beside the chart's panel while comparing; the window's layout is its own otherwise.
  m_comparison = new ChartComparison(*this, m_document, *m_ui->Panel2, *m_ui->Slika);
  QMenu& menu = m_zoom->Menu();
  menu.addSeparator();
  menu.addAction(&m_comparison->CompareFile());
  menu.addMenu(&m_comparison->ExampleMenu());
  menu.addAction(&m_comparison->CloseAction());
  connect(&m_comparison->CompareFile(), &QAction::triggered, this, &TForm1::CompareClick);
  connect(m_comparison, &ChartComparison::failed, this, &TForm1::ReportError);
  // Beside a compared chart both are shown in the preset that holds them; the document keeps its own.
  // Only while comparing: a keystroke draws the document's chart as it is, with no copy.
  connect(m_comparison, &ChartComparison::changed, this, [this] {
    ChartPicture::ChartView view;
    if (m_comparison->Active()) view = [this](const ChartState& chart) { return m_comparison->Shown(chart); };
    m_ui->Slika->SetView(std::move(view));
  });
  connect(m_ui->Slika, &ChartPicture::drawn, m_comparison,
          [this] { m_comparison->Draw(PictureHeight(), m_ui->Slika->Zoom(), m_ui->Slika->HeldZoom()); });
  connect(m_comparison, &ChartComparison::changed, this, &TForm1::ZoomChanged);  // laid out again
  connect(m_comparison, &ChartComparison::changed, this, &TForm1::ShowReading);  // beyond the shown axes
}

void TForm1::CompareClick() {
  const std::optional<QString> path = m_commandDialogs.OpenPath();
  if (!path) return;
  if (const Expected<> opened = m_comparison->Open(*path); !opened) ReportError(opened.Reason());
}

void TForm1::SetUpFigures() {
  auto* figures = m_figuresArea = new QWidget(m_ui->Panel2);
  figures->setObjectName(QStringLiteral("Figures"));
  figures->setGeometry(kFiguresArea);
  auto* grid = new QGridLayout(figures);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(0);
  AddFigureRows(*figures, *grid, m_figureNames, m_figureValues, QStringLiteral("Figure%1"));
  grid->setColumnStretch(1, 1);

  auto* verdict = m_verdictArea = new QWidget(m_ui->Panel2);
  verdict->setObjectName(QStringLiteral("Verdict"));
  verdict->setGeometry(kVerdictArea);
  auto* column = new QVBoxLayout(verdict);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_type = new QLabel(verdict);
  m_type->setObjectName(QStringLiteral("ClimateType"));
  m_typeMeaning = new QLabel(verdict);
  m_typeMeaning->setObjectName(QStringLiteral("ClimateMeaning"));
  m_beyondAxes = new QLabel(verdict);
  m_beyondAxes->setObjectName(QStringLiteral("BeyondAxes"));
  for (QLabel* label : {m_typeMeaning, m_beyondAxes}) label->setWordWrap(true);
  column->addWidget(m_type);
  column->addWidget(m_typeMeaning);
  column->addWidget(m_beyondAxes);
  column->addStretch(1);
}

void TForm1::ShowReading() {
  // The values beyond the axes of the preset the chart is shown in: its own, or beside a
  // compared chart the one that holds both.
  const ChartReading& reading = m_comparison && m_comparison->Active()
                                    ? m_reader.Read(m_comparison->Shown(m_document.Chart()))
                                    : m_reader.Read(m_document.Chart());
  ShowFigures(reading);
  m_accessibleChart->Show(reading);
}

void TForm1::ShowFigures(const ChartReading& reading) {
  const LessonFigures& figures = reading.figures;
  const std::vector<FigureLine>& lines = reading.lines;
  const bool figuresChanged = ShowFigureRows(m_figureNames, m_figureValues, lines);
  const QString tip = figures.type ? QStringLiteral("Köppen–Geiger (Kottek idr. 2006), meja med C in D -3 °C")
                                   : MissingCells(lines);
  bool verdictChanged = ShowText(*m_type, QStringLiteral("Podnebni tip: ") + TypeCode(figures), tip);
  verdictChanged |= ShowText(*m_typeMeaning, TypeMeaning(figures), tip);
  const QString& beyond = reading.beyondText;
  verdictChanged |= ShowText(*m_beyondAxes, beyond, beyond);
  m_beyondAxes->setVisible(!beyond.isEmpty());
  if (minimumWidth() == 0) return;  // the form fits them once it has its least size
  m_figuresToFit |= figuresChanged;
  m_verdictToFit |= verdictChanged;
  if (!m_figuresToFit && !m_verdictToFit) return;
  // Shown, the labels have asked for a new layout: they are measured in that pass, once
  // however many changes came before it, and on the sizes it has just measured.
  if (!isVisible()) {
    FitFigures();
  } else if (!m_fitScheduled) {
    m_fitScheduled = true;
    QMetaObject::invokeMethod(this, &TForm1::FitFigures, Qt::QueuedConnection);
  }
}

void TForm1::FitFigures() {
  m_fitScheduled = false;
  const bool figures = std::exchange(m_figuresToFit, false);
  const bool verdict = std::exchange(m_verdictToFit, false);
  // Before the window is shown its labels do not invalidate the layouts themselves.
  if (!isVisible()) {
    if (figures) m_figuresArea->layout()->invalidate();
    if (verdict) m_verdictArea->layout()->invalidate();
  }
  // Figures longer than the room they had in this font: more room; a verdict of more or
  // fewer lines: the least window holds it.
  const int verdictText = verdict ? m_verdictArea->layout()->totalHeightForWidth(m_verdictArea->width()) : 0;
  if ((figures && m_figuresArea->sizeHint().width() > m_figuresArea->width()) ||
      (verdict && (verdictText > m_verdictArea->height() ||
                   verdictText != m_verdictArea->property(kVerdictTextKey).toInt())))
    RefitToFont(*this, *m_ui);
}

void TForm1::FormCreate(const QStringList& files) {
  // Typing goes to the first data cell at once.
  m_ui->Tabela->setCurrentIndex(m_model->index(0, 0));
  m_ui->Tabela->setFocus();
  if (!files.isEmpty()) m_files.OpenAtStart(files.front());
  UpdateCaption();
}

void TForm1::ShowChart() {
  ShowCaption();
  ShowCheckedPreset();
}

// Typed there, the field keeps its caret; the program's own change sends no event.
void TForm1::ShowCaption() { ShowEditableText(*m_ui->ImeKraja, m_document.Chart().caption); }

void TForm1::UpdateCaption() { setWindowTitle(WindowCaption(m_document.FileName())); }

void TForm1::KeepRecoveryCopy(const QString& folder) {
  m_recovery = std::make_unique<RecoveryCopy>(m_document, folder);
  m_recovery->SetFailureShown([this](const QString& message) { ReportError(message); });
}

void TForm1::OfferRecovery() {
  if (!m_recovery) return;
  m_recovery->OfferLeftCopies(m_commandDialogs, [this](const RecoveredChart& copy) {
    m_files.OpenRecovered(copy.chart, copy.fileName);
    m_ui->Tabela->setCurrentIndex(m_model->index(0, 0));
  });
}

void TForm1::WriteRecoveryNow() {
  if (m_recovery) m_recovery->WriteNow();
}

const QImage& TForm1::Picture() const { return m_ui->Slika->Picture(); }

// The chart's own height: at a larger view scale the picture shows fewer of its pixels.
int TForm1::PictureHeight() const { return m_ui->Slika->ChartHeight(); }

void TForm1::ZoomChanged() { RefitToFont(*this, *m_ui); }  // the picture draws itself anew

void TForm1::ShowCheckedPreset() {
  // The parameters only ever come from a preset; after an unknown one the check stays.
  if (const auto preset = PresetOf(m_document.Chart().params)) {
    m_presets[static_cast<std::size_t>(*preset - FirstScaleMode)]->setChecked(true);
  }
}

void TForm1::ReportError(const QString& message) {
  if (!m_pendingErrors.contains(message)) m_pendingErrors << message;
  ScheduleErrors();
}

void TForm1::ScheduleErrors() {
  if (m_errorsScheduled || m_openDialogs > 0 || m_pendingErrors.isEmpty()) return;
  m_errorsScheduled = true;
  QMetaObject::invokeMethod(this, &TForm1::ShowErrors, Qt::QueuedConnection);
}

void TForm1::ShowErrors() {
  m_errorsScheduled = false;
  // A queued call also runs in the event loop of an open box; that box's end reschedules.
  if (m_openDialogs > 0) return;
  while (!m_pendingErrors.isEmpty()) {
    const QString message = m_pendingErrors.takeFirst();
    ++m_openDialogs;
    m_dialogs.ShowError(message);
    --m_openDialogs;
  }
}

template <typename Dialog>
auto TForm1::CommandDialogs::Modal(Dialog&& dialog) {
  ++m_form.m_openDialogs;
  auto result = dialog(m_form.m_dialogs);
  --m_form.m_openDialogs;
  m_form.ScheduleErrors();
  return result;
}

Answer TForm1::CommandDialogs::Ask(const QString& question) {
  return Modal([&](ChartDialogs& dialogs) { return dialogs.Ask(question); });
}

bool TForm1::CommandDialogs::Confirm(const QString& question) {
  return Modal([&](ChartDialogs& dialogs) { return dialogs.Confirm(question); });
}

template <typename Dialog>
auto TForm1::CommandDialogs::FileDialog(Dialog&& dialog) {
  m_form.m_dialogs.SetStartFolder(m_form.DialogFolder());
  auto chosen = Modal(std::forward<Dialog>(dialog));
  if (chosen && !chosen->isEmpty()) {
    const QString& path = [&]() -> const QString& {
      if constexpr (std::is_same_v<std::decay_t<decltype(*chosen)>, QStringList>) {
        return chosen->front();
      } else {
        return *chosen;
      }
    }();
    m_form.m_lastFolder = QFileInfo(path).absolutePath();
  }
  return chosen;
}

std::optional<QString> TForm1::CommandDialogs::OpenPath() {
  return FileDialog([](ChartDialogs& dialogs) { return dialogs.OpenPath(); });
}

std::optional<QStringList> TForm1::CommandDialogs::OpenPaths() {
  return FileDialog([](ChartDialogs& dialogs) { return dialogs.OpenPaths(); });
}

Choice TForm1::CommandDialogs::Choose(const QString& question, const QStringList& items) {
  return Modal([&](ChartDialogs& dialogs) { return dialogs.Choose(question, items); });
}

std::optional<QString> TForm1::CommandDialogs::SavePath(const QString& suggested) {
  const QString proposed = suggested.isEmpty() ? m_form.ProposedSavePath() : suggested;
  return FileDialog([&](ChartDialogs& dialogs) { return dialogs.SavePath(proposed); });
}

std::optional<QString> TForm1::CommandDialogs::SavePicturePath() {
  return FileDialog([](ChartDialogs& dialogs) { return dialogs.SavePicturePath(); });
}

QString TForm1::DialogFolder() const {
  if (const QString& file = m_document.FileName(); !file.isEmpty()) {
    // A chart named on the command line may have no folder yet.
    if (const QFileInfo info(file); info.absoluteDir().exists()) return info.absolutePath();
  }
  if (!m_lastFolder.isEmpty()) return m_lastFolder;
  if (const QString newest = m_recent.Files().value(0); !newest.isEmpty()) {
    if (const QFileInfo info(newest); info.absoluteDir().exists()) return info.absolutePath();
  }
  // Never the working folder, which a menu or a desktop starts in at random.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString TForm1::ProposedSavePath() const {
  if (!m_document.FileName().isEmpty()) return m_document.FileName();
  const QString name = FileNameFromCaption(m_document.Chart().caption);
  if (name.isEmpty()) return {};
  const QString file = name + u'.' + QLatin1StringView(ChartFileSuffix);
  const QString folder = DialogFolder();
  return folder.isEmpty() ? file : QDir(folder).filePath(file);
}

void TForm1::ImeKrajaChange(const QString& text) { m_history.SetCaption(text); }

void TForm1::GumbekClick() {
  if (m_comparison->Active()) {
    m_clipboard.SetImage(m_comparison->PairPicture(m_ui->Slika->Picture()));
    return;
  }
  m_clipboard.SetChart(m_ui->Slika->Picture(), m_document.Chart(), PictureHeight());
}

void TForm1::MozClick(int scaleMode) {
  m_history.SetScaleMode(scaleMode);
  ShowCheckedPreset();
}

void TForm1::SetUpHistory() {
  QUndoStack& stack = m_history.Stack();
  const auto entry = [this](const char16_t* text, const char16_t* name, QKeySequence::StandardKey keys,
                            bool able, void (QUndoStack::*ableChanged)(bool), void (ChartHistory::*step)()) {
    auto* action = new QAction(QString::fromUtf16(text), this);
    action->setObjectName(QString::fromUtf16(name));
    action->setShortcuts(keys);
    action->setEnabled(able);
    connect(&m_history.Stack(), ableChanged, action, &QAction::setEnabled);
    connect(action, &QAction::triggered, &m_history, step);
    return action;
  };
  QAction* undo = entry(u"&Razveljavi", u"Razveljavi1", QKeySequence::Undo, stack.canUndo(),
                        &QUndoStack::canUndoChanged, &ChartHistory::Undo);
  QAction* redo = entry(u"&Uveljavi", u"Uveljavi1", QKeySequence::Redo, stack.canRedo(),
                        &QUndoStack::canRedoChanged, &ChartHistory::Redo);
  // First in the file menu, where a teacher looks: a menu named as Word's edit menu would
  // invite the paste into the wrong program.
  QMenu* menu = m_ui->Datoteka1;
  QAction* first = menu->actions().value(0);
  menu->insertActions(first, {undo, redo});
  menu->insertSeparator(first);
}

void TForm1::Nova1Click() {
  // A new chart is typed from its first cell, from whichever field New was given in.
  if (m_files.New() != CommandResult::Done) return;
  m_ui->Tabela->setCurrentIndex(m_model->index(0, 0));
  m_ui->Tabela->setFocus();
}

void TForm1::Odpri1Click() { m_files.Open(); }

namespace {

// A name as a menu shows it: an ampersand is no mnemonic.
QString MenuText(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// The examples found beside the program.
std::vector<ExampleChart> ProgramExamples() {
  return FindExamples(ExampleFolders(PathText(platform::ProgramFolder())));
}

}  // namespace

void TForm1::SetUpExamples() {
  QMenu* menu = m_ui->OdpriPrimer1;
  for (const ExampleChart& example : ProgramExamples()) {
    const QString path = example.path;
    connect(menu->addAction(MenuText(example.place)), &QAction::triggered, this,
            [this, path] { m_files.OpenCopy(path); });
  }
  menu->setEnabled(!menu->isEmpty());
}

void TForm1::ShowRecentFiles() {
  QMenu* menu = m_ui->Nedavne1;
  menu->clear();
  const QStringList files = m_recent.Files();
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& path = files[i];
    QAction* item =
        menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(QDir::toNativeSeparators(path))));
    connect(item, &QAction::triggered, this, [this, path] { OpenRecent(path); });
  }
  menu->setEnabled(!files.isEmpty());
}

void TForm1::RecentStored(const Expected<>& stored) {
  if (stored || m_recentFailureShown) return;
  m_recentFailureShown = true;
  ReportError(stored.Reason());
}

void TForm1::OpenRecent(const QString& path) {
  if (!QFileInfo::exists(path)) {
    RecentStored(m_recent.Remove(path));
    ShowRecentFiles();
    ShowNote(menuBar(), menuBar()->rect(),
             QStringLiteral("Datoteke »%1« ni več, zato je odstranjena s seznama nedavnih datotek.")
                 .arg(QDir::toNativeSeparators(path)));
    return;
  }
  m_files.OpenDropped(path);  // after the question about unsaved changes, as Open
}

void TForm1::Shani1Click() { m_files.Save(); }

void TForm1::Shranikot1Click() { m_files.SaveAs(); }

// The chart as a picture: PNG large enough to print, SVG or PDF.
void TForm1::ShraniSliko1Click() {
  const auto path = m_commandDialogs.SavePicturePath();
  if (!path) return;
  const auto format = PictureFormatFor(*path);
  if (!format) {
    ReportError(NoPictureFormatMessage(*path));
    return;
  }
  const int scale = *format == PictureFormat::Png || *format == PictureFormat::Bmp ? DefaultPrintScale : 1;
  if (const Expected<> written = WritePicture(m_document.Chart(), PictureHeight(), scale, *format, *path);
      !written)
    ReportError(written.Reason());
}

namespace {

// A command the form has not, after `after` in every menu that holds it.
QAction* AddCommandAfter(QAction* after, const QString& text, const QString& name, QObject* parent) {
  auto* action = new QAction(text, parent);
  action->setObjectName(name);
  for (QObject* owner : after->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
      const QList<QAction*> actions = menu->actions();
      const qsizetype at = actions.indexOf(after);
      menu->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, action);
    }
  }
  return action;
}

}  // namespace

void TForm1::AddWorksheetCommand() {
  connect(AddCommandAfter(m_ui->Natisni1, QStringLiteral("Natisni delovni list ..."),
                          QStringLiteral("NatisniDelovniList1"), this),
          &QAction::triggered, this, &TForm1::PrintWorksheetClick);
}

void TForm1::PrintWorksheetClick() {
  WorksheetDialog dialog(
      ProgramExamples(), [this] { return m_commandDialogs.OpenPaths(); }, SavedChartFile(), this);
  if (!Accepted(dialog)) return;
  const WorksheetPlan plan = dialog.Plan();
  const Worksheet worksheet = LoadWorksheet(plan.files);
  for (const QString& error : worksheet.errors) ReportError(error);
  // Drawn all the same, as the chart draws a value beyond its own axes; but said.
  if (plan.sameScale) {
    for (const QString& file : SharedWorksheetScale(worksheet).unheld)
      ReportError(QStringLiteral("Vrednosti tavorina »%1« ležijo zunaj osi tudi v »%2«.")
                      .arg(QDir::toNativeSeparators(file), PresetName(LastScaleMode)));
  }
  if (!worksheet.charts.empty())
    PrintPages([&](QPagedPaintDevice& printer) { return PrintWorksheet(worksheet, plan, printer); });
}

void TForm1::AddExportPicturesCommand() {
  connect(AddCommandAfter(m_ui->ShraniSliko1, QStringLiteral("&Izvozi slike ..."),
                          QStringLiteral("IzvoziSlike1"), this),
          &QAction::triggered, this, &TForm1::ExportPicturesClick);
}

bool TForm1::Accepted(QDialog& dialog) {
  ++m_openDialogs;
  const bool accepted = dialog.exec() == QDialog::Accepted;
  --m_openDialogs;
  ScheduleErrors();
  return accepted;
}

QString TForm1::SavedChartFile() const { return m_document.Modified() ? QString() : m_document.FileName(); }

// As "Shrani sliko ..." writes one picture, and named as the command line's export names them.
void TForm1::ExportPicturesClick() {
  PicturesDialog dialog(
      ProgramExamples(), [this] { return m_commandDialogs.OpenPaths(); }, SavedChartFile(),
      m_document.FileName().isEmpty() ? QString() : QFileInfo(m_document.FileName()).absolutePath(), this);
  if (!Accepted(dialog)) return;
  const QString folder = dialog.Folder();
  if (!QFileInfo(folder).isDir()) {
    ReportError(QStringLiteral("Mape »%1« ni.").arg(QDir::toNativeSeparators(folder)));
    return;
  }
  const PictureFormat format = dialog.Format();
  const QStringList files = dialog.Files();
  // Pictures of the same names are replaced only when the user says so.
  QStringList there;
  for (const QString& file : files) {
    const QString target = PictureInFolder(QDir(folder), file, format);
    if (QFileInfo::exists(target)) there << QFileInfo(target).fileName();
  }
  constexpr qsizetype kNamesShown = 10;
  if (!there.isEmpty()) {
    QString names = there.mid(0, kNamesShown).join(QStringLiteral(", "));
    if (there.size() > kNamesShown) names += QStringLiteral(" in še %1").arg(there.size() - kNamesShown);
    if (!m_commandDialogs.Confirm(QStringLiteral("V mapi »%1« so že slike %2. Ali jih želiš zamenjati?")
                                      .arg(QDir::toNativeSeparators(folder), names)))
      return;
  }
  const int scale = format == PictureFormat::Png || format == PictureFormat::Bmp ? DefaultPrintScale : 1;
  const QStringList failures = WritePicturesToFolder(files, folder, format, DefaultChartImageHeight, scale);
  if (!failures.isEmpty())
    ReportError(QStringLiteral("V mapo »%1« je zapisanih %2 od %3 slik. Niso zapisane:\n%4")
                    .arg(QDir::toNativeSeparators(folder))
                    .arg(files.size() - failures.size())
                    .arg(files.size())
                    .arg(failures.join(u'\n')));
}

void TForm1::Natisni1Click() {
  const ChartState chart = m_document.Chart();
  const int height = PictureHeight();
  PrintPages([&](QPagedPaintDevice& printer) { return m_comparison->Print(chart, height, printer); });
}

void TForm1::PrintPages(const DrawPages& draw) {
  ++m_openDialogs;
  m_printer->Print([this, &draw](QPrinter& printer) {
    if (const Expected<> printed = PrintPagesOn(printer, draw); !printed) ReportError(printed.Reason());
  });
  --m_openDialogs;
  ScheduleErrors();
}

void TForm1::TabelaPaste(const QModelIndex& index, const QString& text) {
  const PastePlan plan = PlanPaste(text, ChartTableModel::Month(index), ChartTableModel::Row(index));
  ShowNote(m_ui->Tabela->viewport(), m_ui->Tabela->visualRect(index), plan.note);
  if (!plan.spread) {
    // One value goes where the caret is, as a paste into the editor does.
    if (auto* editor = qobject_cast<QLineEdit*>(m_ui->Tabela->indexWidget(index))) {
      editor->insert(plan.value);
    } else {
      m_history.SetCell(ChartTableModel::Month(index), ChartTableModel::Row(index), plan.value);
    }
    return;
  }
  m_history.SetCells(plan.cells);
}

void TForm1::ImeKrajaPaste(const QString& text) {
  // A table's values fill the cells from the current one, as pasted there.
  if (HoldsSeveralValues(text)) {
    QModelIndex current = m_ui->Tabela->currentIndex();
    if (!current.isValid()) current = m_model->index(0, 0);
    m_history.EndStep();
    TabelaPaste(current, text);
    return;
  }
  const FoldedText caption = FoldToCp1250(CaptionFromPaste(text));
  ShowNote(m_ui->ImeKraja, m_ui->ImeKraja->rect(), caption.note);
  m_history.EndStep();  // a paste is a step of its own
  m_ui->ImeKraja->insert(caption.text);
  m_history.EndStep();
}

void TForm1::ShowNote(QWidget* near, const QRect& area, const QString& note) {
  if (note.isEmpty()) return;
  m_note->setText(note);
  m_note->setWordWrap(m_note->fontMetrics().horizontalAdvance(note) > kNoteWidth);
  m_note->adjustSize();
  m_note->move(near->mapToGlobal(area.bottomLeft() + QPoint(0, 2)));
  m_note->show();
  m_note->raise();
  m_noteTimer->start();
}

void TForm1::Izhod1Click() { close(); }

void TForm1::Navodila1Click() {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("NavodilaOkno"));
  dialog.setWindowTitle(QStringLiteral("Navodila"));
  auto* text = new QTextBrowser(&dialog);
  text->setObjectName(QStringLiteral("NavodilaBesedilo"));
  text->setHtml(GuideHtml());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* column = new QVBoxLayout(&dialog);
  column->addWidget(text);
  column->addWidget(buttons);
  dialog.resize(520, 560);
  ++m_openDialogs;
  dialog.exec();
  --m_openDialogs;
  ScheduleErrors();
}

void TForm1::OProgramu1Click() {
  ++m_openDialogs;
  QMessageBox::about(this, QStringLiteral("O programu"), AboutText(QCoreApplication::applicationVersion()));
  --m_openDialogs;
  ScheduleErrors();
}

// Qt's own box: its version and licence, as the LGPL asks a program to show.
void TForm1::OQt1Click() {
  ++m_openDialogs;
  QMessageBox::aboutQt(this, QStringLiteral("O Qt"));
  --m_openDialogs;
  ScheduleErrors();
}

namespace {

// The chart file among what is being dragged, if any.
QString DroppedChartFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && QFileInfo(url.toLocalFile())
                                     .suffix()
                                     .compare(QLatin1StringView(ChartFileSuffix), Qt::CaseInsensitive) == 0) {
      return url.toLocalFile();
    }
  }
  return {};
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedChartFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedChartFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The question about unsaved changes comes once the drag has ended, not inside it.
  QMetaObject::invokeMethod(
      this, [this, path] { m_files.OpenDropped(path); }, Qt::QueuedConnection);
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The note floats above every window: it goes with the focus, to a dialog or elsewhere.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) m_note->hide();
  // Another font for the controls (the system's changed, or one set): sizes from it again.
  if (event->type() == QEvent::FontChange && m_type) {
    MenusInFont(font());
    FitToFont(*m_ui);
    setMinimumSize(InWholeSteps(minimumSizeHint(), devicePixelRatio()));
    resize(size().expandedTo(minimumSize()));
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->setAccepted(m_closeGuard->MayClose([this] { return m_files.MayClose() == CommandResult::Done; }));
  // Closed as the user asked: nothing is left to recover.
  if (event->isAccepted() && m_recovery) m_recovery->Discard();
}

}  // namespace tavorin
