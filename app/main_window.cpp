#include "app/main_window.h"

#include "app/chart_picture.h"
#include "app/chart_table.h"
#include "chart/chart_error.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart/mapping.h"
#include "chart_file/chart_file.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavorin {

namespace {

// Laid out at 96 pixels per inch; Qt scales the whole window on denser screens.
constexpr QRect kFormGeometry(200, 108, 502, 383);  // client area below the menu
constexpr int kPanel1Height = 90;
constexpr int kCellWidth = 35;
constexpr int kCellHeight = 18;
constexpr int kGridLine = 1;

QFont WindowFont() {
  QFont font = ChartQFont(ChartFont::Label);
  font.setStyleStrategy(QFont::PreferDefault);  // the controls may be smooth; the chart is not
  return font;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

TForm1::TForm1(ChartDialogs& dialogs, ChartClipboard& clipboard, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_clipboard(clipboard) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tavorin"));
  setFont(WindowFont());
  setAcceptDrops(true);
  BuildMenus();
  BuildLayout();
  move(kFormGeometry.topLeft());
  resize(kFormGeometry.width(), kFormGeometry.height() + menuBar()->sizeHint().height());
}

TForm1::~TForm1() { qApp->removeEventFilter(this); }

void TForm1::BuildMenus() {
  QMenu* datoteka = menuBar()->addMenu(QStringLiteral("&Datoteka"));
  datoteka->setObjectName(QStringLiteral("Datoteka1"));
  const auto addItem = [this](QMenu* menu, const char* name, const QString& text, void (TForm1::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1StringView(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  addItem(datoteka, "Nova1", QStringLiteral("&Nova"), &TForm1::Nova1Click);
  addItem(datoteka, "Odpri1", QStringLiteral("&Odpri"), &TForm1::Odpri1Click);
  addItem(datoteka, "Shani1", QStringLiteral("&Shani"), &TForm1::Shani1Click);
  addItem(datoteka, "Shranikot1", QStringLiteral("Shrani &kot"), &TForm1::Shranikot1Click);
  addItem(datoteka, "ShraniSliko1", QStringLiteral("Shrani s&liko ..."), &TForm1::ShraniSliko1Click);
  datoteka->addSeparator()->setObjectName(QStringLiteral("N1"));
  addItem(datoteka, "Izhod1", QStringLiteral("Izhod"), &TForm1::Izhod1Click);

  QMenu* moznosti = menuBar()->addMenu(QStringLiteral("&Možnosti"));
  moznosti->setObjectName(QStringLiteral("Moznosti"));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  const QString texts[] = {QStringLiteral("Slovenija - normalne razmere"),
                           QStringLiteral("Slovenija - ekstremne razmere"),
                           QStringLiteral("Svet - ekstremne razmere")};
  for (int mode = FirstScaleMode; mode <= LastScaleMode; ++mode) {
    QAction* action = moznosti->addAction(texts[mode - FirstScaleMode]);
    action->setObjectName(QStringLiteral("Moz%1").arg(mode));
    action->setCheckable(true);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, mode] { MozClick(mode); });
    m_presets[static_cast<std::size_t>(mode - FirstScaleMode)] = action;
  }
  ShowCheckedPreset();
}

void TForm1::BuildLayout() {
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* panel1 = new QFrame(client);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel1->setFixedHeight(kPanel1Height);
  panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  column->addWidget(panel1);

  m_model = new ChartTableModel(m_state, this);
  m_tabela = new ChartTable(panel1);
  m_tabela->setObjectName(QStringLiteral("Tabela"));
  m_tabela->setModel(m_model);
  m_tabela->setGeometry(0, 0, 471, 61);
  for (QHeaderView* header : {m_tabela->horizontalHeader(), m_tabela->verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
  }
  m_tabela->horizontalHeader()->setDefaultSectionSize(kCellWidth + kGridLine);
  m_tabela->horizontalHeader()->setFixedHeight(kCellHeight + kGridLine);
  m_tabela->verticalHeader()->setDefaultSectionSize(kCellHeight + kGridLine);
  m_tabela->verticalHeader()->setFixedWidth(kCellWidth + kGridLine);
  // Key presses in the grid or its cell editor, before the editor's own handling eats
  // some of them (Escape).
  qApp->installEventFilter(this);
  connect(m_model, &ChartTableModel::cellEdited, this, [this] { TabelaSetEditText(); });

  AddLabel(panel1, QStringLiteral("Napis pod tavorinom:"), QRect(40, 69, 115, 13))
      ->setObjectName(QStringLiteral("Label1"));
  m_imeKraja = new QLineEdit(panel1);
  m_imeKraja->setObjectName(QStringLiteral("ImeKraja"));
  m_imeKraja->setGeometry(160, 66, 177, 21);
  m_imeKraja->setValidator(new StorableTextValidator(m_imeKraja));
  connect(m_imeKraja, &QLineEdit::textChanged, this, &TForm1::ImeKrajaChange);
  setTabOrder(m_tabela, m_imeKraja);

  m_panel2 = new QFrame(client);
  m_panel2->setObjectName(QStringLiteral("Panel2"));
  m_panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  m_panel2->setLineWidth(1);
  m_panel2->setGeometry(0, kPanel1Height, kFormGeometry.width(), kFormGeometry.height() - kPanel1Height);
  m_panel2->installEventFilter(this);
  column->addWidget(m_panel2, 1);

  m_slika = new ChartPicture(m_panel2);
  m_slika->setObjectName(QStringLiteral("Slika"));
  FitSlika();

  AddLabel(m_panel2, QStringLiteral("Če želiš prenesti sliko v Word,"), QRect(264, 96, 141, 13))
      ->setObjectName(QStringLiteral("Label2"));
  AddLabel(m_panel2, QStringLiteral("najprej klikni na tole tipko:"), QRect(264, 112, 122, 13))
      ->setObjectName(QStringLiteral("Label3"));
  m_gumbek = new QPushButton(QStringLiteral("Kopiraj sliko"), m_panel2);
  m_gumbek->setObjectName(QStringLiteral("Gumbek"));
  m_gumbek->setGeometry(288, 136, 75, 25);
  connect(m_gumbek, &QPushButton::clicked, this, &TForm1::GumbekClick);
  AddLabel(m_panel2, QStringLiteral("potem pa v Wordu izberi ukaz:"), QRect(264, 184, 144, 13))
      ->setObjectName(QStringLiteral("Label4"));
  AddLabel(m_panel2, QStringLiteral("       \"Urejanje/Prilepi\""), QRect(264, 200, 103, 13))
      ->setObjectName(QStringLiteral("Label5"));
  for (QLabel* label : m_panel2->findChildren<QLabel*>()) label->adjustSize();
  for (QLabel* label : panel1->findChildren<QLabel*>()) label->adjustSize();

  setCentralWidget(client);
}

void TForm1::FormCreate(const QStringList& files) {
  // Typing goes to the first data cell at once.
  m_tabela->setCurrentIndex(m_model->index(0, 0));
  m_tabela->setFocus();
  Handle([&] {
    if (!files.isEmpty()) OpenChartAtStart(*this, m_dialogs, files.front());
    DrawChart();
    UpdateCaption();
    m_chartModified = false;
  });
}

void TForm1::SetChart(const ChartState& chart) {
  m_state = chart;
  m_model->Reload();
  const QSignalBlocker blocker(m_imeKraja);  // the program's own change: no event
  m_imeKraja->setText(m_state.caption);
  ShowCheckedPreset();
}

void TForm1::UpdateCaption() { setWindowTitle(WindowCaption(m_chartFileName)); }

const QImage& TForm1::Picture() const { return m_slika->Picture(); }

int TForm1::PictureHeight() const { return m_slika->height(); }

void TForm1::DrawChart() {
  QImage picture;
  try {
    tavorin::DrawChart(m_state, QSize(ChartImageWidth, PictureHeight()), picture);
  } catch (const ChartFloatError&) {
    m_slika->SetPicture(picture);  // what was drawn before the bad value
    throw;
  }
  m_slika->SetPicture(picture);
}

void TForm1::ShowCheckedPreset() {
  // The parameters only ever come from a preset; after an unknown one the check stays.
  if (const auto preset = PresetOf(m_state.params)) {
    m_presets[static_cast<std::size_t>(*preset - FirstScaleMode)]->setChecked(true);
  }
}

template <typename Handler>
void TForm1::Handle(Handler&& handler) {
  try {
    handler();
  } catch (const ChartFloatError& error) {
    // An error box takes the focus from the cell editor, which may hand in its text again:
    // never a second box on top of the first.
    if (m_showingError) return;
    m_showingError = true;
    m_dialogs.ShowError(error.message());
    m_showingError = false;
  }
}

void TForm1::FitSlika() {
  // Inside the panel's one-pixel border, as high as it is.
  m_slika->setGeometry(1, 1, ChartImageWidth, std::max(1, m_panel2->height() - 2));
}

void TForm1::FormResize() {
  FitSlika();
  Handle([this] { DrawChart(); });
}

void TForm1::TabelaSetEditText() {
  // Every change of a cell the user makes is a change to keep, whatever the key.
  m_chartModified = true;
  Handle([this] { DrawChart(); });
}

void TForm1::TabelaKeyPress() { m_chartModified = true; }

void TForm1::ImeKrajaChange(const QString& text) {
  m_state.caption = text;
  m_chartModified = true;
  Handle([this] { DrawChart(); });
}

void TForm1::GumbekClick() { m_clipboard.SetImage(m_slika->Picture()); }

void TForm1::MozClick(int scaleMode) {
  m_state.ScaleMode = scaleMode;
  ApplyScaleMode(scaleMode, m_state.params);
  ShowCheckedPreset();
  m_chartModified = true;
  Handle([this] { DrawChart(); });
}

void TForm1::Nova1Click() {
  Handle([this] { NewChart(*this, m_dialogs); });
}

void TForm1::Odpri1Click() {
  Handle([this] { OpenChart(*this, m_dialogs); });
}

void TForm1::Shani1Click() {
  Handle([this] { SaveChart(*this, m_dialogs); });
}

void TForm1::Shranikot1Click() {
  Handle([this] { SaveChartAs(*this, m_dialogs); });
}

void TForm1::ShraniSliko1Click() {
  Handle([this] { SavePicture(*this, m_dialogs); });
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
  Handle([&] { OpenDroppedChart(*this, m_dialogs, path); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (MayCloseChart(*this, m_dialogs)) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
      if (watched == m_panel2) FormResize();
      break;
    case QEvent::KeyPress:
      // A key that makes a character: printable ones, Backspace, Enter, Escape, Ctrl+letter.
      if (watched->isWidgetType() &&
          (watched == m_tabela || m_tabela->isAncestorOf(static_cast<QWidget*>(watched))) &&
          !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
        TabelaKeyPress();
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tavorin
