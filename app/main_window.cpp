#include "app/main_window.h"

#include "app/chart_picture.h"
#include "app/chart_table.h"
#include "chart/chart_error.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/mapping.h"
#include "chart_file/chart_file.h"
#include "ui_main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>

namespace tavorin {

namespace {

// The client area below the menu, at 96 pixels per inch; Qt scales the whole window on
// denser screens.
constexpr QSize kClientSize(502, 383);

QFont WindowFont() {
  QFont font = ChartQFont(ChartFont::Label);
  font.setStyleStrategy(QFont::PreferDefault);  // the controls may be smooth; the chart is not
  return font;
}

}  // namespace

TForm1::TForm1(ChartDialogs& dialogs, ChartClipboard& clipboard, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_clipboard(clipboard), m_ui(std::make_unique<Ui::Form1>()) {
  m_ui->setupUi(this);
  SetUpForm();
}

TForm1::~TForm1() = default;

void TForm1::SetUpForm() {
  setFont(WindowFont());
  resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());

  connect(m_ui->Nova1, &QAction::triggered, this, &TForm1::Nova1Click);
  connect(m_ui->Odpri1, &QAction::triggered, this, &TForm1::Odpri1Click);
  connect(m_ui->Shani1, &QAction::triggered, this, &TForm1::Shani1Click);
  connect(m_ui->Shranikot1, &QAction::triggered, this, &TForm1::Shranikot1Click);
  connect(m_ui->ShraniSliko1, &QAction::triggered, this, &TForm1::ShraniSliko1Click);
  connect(m_ui->Izhod1, &QAction::triggered, this, &TForm1::Izhod1Click);
  m_presets = {m_ui->Moz1, m_ui->Moz2, m_ui->Moz3};
  for (int mode = FirstScaleMode; mode <= LastScaleMode; ++mode) {
    connect(m_presets[static_cast<std::size_t>(mode - FirstScaleMode)], &QAction::triggered, this,
            [this, mode] { MozClick(mode); });
  }
  ShowCheckedPreset();

  // The form gives the cells 35 by 18 pixels inside their grid lines; the headers match.
  m_model = new ChartTableModel(m_document, this);
  ChartTable* tabela = m_ui->Tabela;
  tabela->setModel(m_model);
  for (QHeaderView* header : {tabela->horizontalHeader(), tabela->verticalHeader()})
    header->setSectionResizeMode(QHeaderView::Fixed);
  tabela->horizontalHeader()->setFixedHeight(tabela->verticalHeader()->defaultSectionSize());
  tabela->verticalHeader()->setFixedWidth(tabela->horizontalHeader()->defaultSectionSize());
  connect(m_model, &ChartTableModel::cellEdited, this, &TForm1::TabelaSetEditText);
  connect(tabela, &ChartTable::keyTyped, this, &TForm1::TabelaKeyPress);

  m_ui->ImeKraja->setValidator(new StorableTextValidator(m_ui->ImeKraja));
  connect(m_ui->ImeKraja, &QLineEdit::textChanged, this, &TForm1::ImeKrajaChange);
  connect(m_ui->Slika, &ChartPicture::resized, this, &TForm1::FormResize);
  connect(m_ui->Gumbek, &QPushButton::clicked, this, &TForm1::GumbekClick);
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
}

void TForm1::FormCreate(const QStringList& files) {
  // Typing goes to the first data cell at once.
  m_ui->Tabela->setCurrentIndex(m_model->index(0, 0));
  m_ui->Tabela->setFocus();
  Handle([&] {
    if (!files.isEmpty()) OpenChartAtStart(m_document, m_commandDialogs, files.front());
    DrawChart();
    UpdateCaption();
    m_document.SetModified(false);
  });
}

void TForm1::ShowChart() {
  m_model->Reload();
  const QSignalBlocker blocker(m_ui->ImeKraja);  // the program's own change: no event
  m_ui->ImeKraja->setText(m_document.Chart().caption);
  ShowCheckedPreset();
}

void TForm1::UpdateCaption() { setWindowTitle(WindowCaption(m_document.FileName())); }

const QImage& TForm1::Picture() const { return m_ui->Slika->Picture(); }

int TForm1::PictureHeight() const { return m_ui->Slika->height(); }

void TForm1::DrawChart() {
  QImage picture;
  try {
    tavorin::DrawChart(m_document.Chart(), QSize(ChartImageWidth, PictureHeight()), picture);
  } catch (const ChartFloatError&) {
    m_ui->Slika->SetPicture(picture);  // what was drawn before the bad value
    throw;
  }
  m_ui->Slika->SetPicture(picture);
  m_standingFailure.clear();
}

void TForm1::ShowCheckedPreset() {
  // The parameters only ever come from a preset; after an unknown one the check stays.
  if (const auto preset = PresetOf(m_document.Chart().params)) {
    m_presets[static_cast<std::size_t>(*preset - FirstScaleMode)]->setChecked(true);
  }
}

template <typename Handler>
void TForm1::Handle(Handler&& handler) {
  try {
    handler();
  } catch (const ChartFloatError& error) {
    // A resize drag over a chart that cannot be drawn fails at every step: one box.
    if (error.message() == m_standingFailure) return;
    m_standingFailure = error.message();
    ReportError(error.message());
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

std::optional<QString> TForm1::CommandDialogs::OpenPath() {
  return Modal([](ChartDialogs& dialogs) { return dialogs.OpenPath(); });
}

std::optional<QString> TForm1::CommandDialogs::SavePath() {
  return Modal([](ChartDialogs& dialogs) { return dialogs.SavePath(); });
}

std::optional<QString> TForm1::CommandDialogs::SavePicturePath() {
  return Modal([](ChartDialogs& dialogs) { return dialogs.SavePicturePath(); });
}

void TForm1::FormResize() {
  Handle([this] { DrawChart(); });
}

void TForm1::TabelaSetEditText(int month, int row, const QString& text) {
  // Every change of a cell the user makes is a change to keep, whatever the key.
  Handle([&] { m_document.EditCell(month, row, text); });
}

void TForm1::TabelaKeyPress() { m_document.SetModified(true); }

void TForm1::ImeKrajaChange(const QString& text) {
  Handle([&] { m_document.EditCaption(text); });
}

void TForm1::GumbekClick() { m_clipboard.SetImage(m_ui->Slika->Picture()); }

void TForm1::MozClick(int scaleMode) {
  Handle([&] { m_document.ChooseScaleMode(scaleMode); });
  ShowCheckedPreset();
}

void TForm1::Nova1Click() {
  bool emptied = false;
  Handle([&] { emptied = NewChart(m_document, m_commandDialogs); });
  // A new chart is typed from its first cell.
  if (emptied) m_ui->Tabela->setCurrentIndex(m_model->index(0, 0));
}

void TForm1::Odpri1Click() {
  Handle([this] { OpenChart(m_document, m_commandDialogs); });
}

void TForm1::Shani1Click() {
  Handle([this] { SaveChart(m_document, m_commandDialogs); });
}

void TForm1::Shranikot1Click() {
  Handle([this] { SaveChartAs(m_document, m_commandDialogs); });
}

void TForm1::ShraniSliko1Click() {
  Handle([this] { SavePicture(m_document, m_commandDialogs); });
}

void TForm1::Izhod1Click() { close(); }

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
      this, [this, path] { Handle([&] { OpenDroppedChart(m_document, m_commandDialogs, path); }); },
      Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (MayCloseChart(m_document, m_commandDialogs)) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tavorin
