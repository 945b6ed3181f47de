// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_chooser.h"

#include "chart_file/save_questions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavorin {

namespace {

// A chart once, under whichever name it was chosen.
QString SameChart(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

// Lays out the list over rows 1 to 5 with its buttons beside it in column 2 and the example picker
// in row 6. Row 5 stretches, which keeps the buttons at the top. With no examples the picker and
// its button are disabled. The examples are copied into the widget.
ChartChooser::ChartChooser(const std::vector<ExampleChart>& examples, AddFiles addFiles, QWidget* parent)
    : QWidget(parent), m_examples(examples), m_addFiles(std::move(addFiles)) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* listLabel = new QLabel(QStringLiteral("&Tavorini:"), this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("Tavorini"));
  listLabel->setBuddy(m_list);
  auto* fromFiles = new QPushButton(QStringLiteral("Dodaj &datoteke ..."), this);
  fromFiles->setObjectName(QStringLiteral("DodajDatoteke"));
  m_remove = new QPushButton(QStringLiteral("&Odstrani"), this);
  m_remove->setObjectName(QStringLiteral("Odstrani"));
  m_up = new QPushButton(QStringLiteral("&Gor"), this);
  m_up->setObjectName(QStringLiteral("Gor"));
  m_down = new QPushButton(QStringLiteral("Do&l"), this);
  m_down->setObjectName(QStringLiteral("Dol"));
  auto* exampleLabel = new QLabel(QStringLiteral("Pr&imer:"), this);
  m_exampleList = new QComboBox(this);
  m_exampleList->setObjectName(QStringLiteral("Primeri"));
  exampleLabel->setBuddy(m_exampleList);
  // Combo index i is example i, which AddExample relies on.
  for (const ExampleChart& example : m_examples) m_exampleList->addItem(example.place);
  m_addExample = new QPushButton(QStringLiteral("Dodaj pri&mer"), this);
  m_addExample->setObjectName(QStringLiteral("DodajPrimer"));
  m_exampleList->setEnabled(!m_examples.empty());
  m_addExample->setEnabled(!m_examples.empty());

  layout->addWidget(listLabel, 0, 0, 1, 2);
  layout->addWidget(m_list, 1, 0, 5, 2);
  layout->addWidget(fromFiles, 1, 2);
  layout->addWidget(m_remove, 2, 2);
  layout->addWidget(m_up, 3, 2);
  layout->addWidget(m_down, 4, 2);
  layout->setRowStretch(5, 1);
  layout->addWidget(exampleLabel, 6, 0);
  layout->addWidget(m_exampleList, 6, 1);
  layout->addWidget(m_addExample, 6, 2);
  layout->setColumnStretch(1, 1);
  // Enter is the dialog's own command wherever the keyboard is, never one of the list's.
  for (QPushButton* button : {fromFiles, m_remove, m_up, m_down, m_addExample}) button->setAutoDefault(false);

  connect(fromFiles, &QPushButton::clicked, this, &ChartChooser::AddFromDialog);
  connect(m_addExample, &QPushButton::clicked, this, &ChartChooser::AddExample);
  connect(m_remove, &QPushButton::clicked, this, &ChartChooser::Remove);
  connect(m_up, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(m_down, &QPushButton::clicked, this, [this] { Move(1); });
  connect(m_list, &QListWidget::currentRowChanged, this, &ChartChooser::ShowAble);
  // Delete in the list removes the chart, as the button does.
  auto* remove = new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
  connect(remove, &QShortcut::activated, this, &ChartChooser::Remove);
  // With the list empty, this leaves Odstrani, Gor and Dol disabled.
  ShowAble();
}

void ChartChooser::Add(const QString& path, const QString& shown) {
  // Charts are compared by absolute, cleaned path, so "a/../b.tav" and "b.tav" from the same
  // working directory match. On a match the method returns at once, neither selecting the existing
  // row nor emitting changed. The row keeps the path as given, not the cleaned one.
  const QString same = SameChart(path);
  for (int row = 0; row < m_list->count(); ++row)
    if (SameChart(m_list->item(row)->data(Qt::UserRole).toString()) == same) return;
  auto* item = new QListWidgetItem(shown.isEmpty() ? QDir::toNativeSeparators(path) : shown, m_list);
  item->setData(Qt::UserRole, path);
  item->setToolTip(QDir::toNativeSeparators(path));
  // The new row becomes current, so Odstrani is enabled and Gor too where the row is not alone.
  m_list->setCurrentItem(item);
  ShowAble();
  emit changed();
}

QStringList ChartChooser::Files() const {
  QStringList files;
  for (int row = 0; row < m_list->count(); ++row) files << m_list->item(row)->data(Qt::UserRole).toString();
  return files;
}

void ChartChooser::AddFromDialog() {
  // With no callback nothing happens at all. A cancelled dialog adds nothing but still returns
  // focus to the list.
  if (!m_addFiles) return;
  if (const std::optional<QStringList> files = m_addFiles())
    for (const QString& file : *files) Add(file);
  m_list->setFocus();
}

void ChartChooser::AddExample() {
  const int at = m_exampleList->currentIndex();
  // currentIndex is -1 when the combo box is empty.
  if (at < 0 || std::size_t(at) >= m_examples.size()) return;
  const ExampleChart& example = m_examples[std::size_t(at)];
  Add(example.path, QStringLiteral("%1 (primer)").arg(example.place));
}

void ChartChooser::Remove() {
  const int row = m_list->currentRow();
  if (row < 0) return;
  // takeItem hands the item over without deleting it, so it is deleted here. ShowAble then reads
  // whatever row is current after the removal.
  delete m_list->takeItem(row);
  ShowAble();
  emit changed();
}

void ChartChooser::Move(int by) {
  const int row = m_list->currentRow();
  // With rows A, B, C and B current, Move(1) takes B out, leaving A, C, and inserts it at row 2,
  // giving A, C, B. Moves past either end are ignored.
  const int to = row + by;
  if (row < 0 || to < 0 || to >= m_list->count()) return;
  m_list->insertItem(to, m_list->takeItem(row));
  // Making the moved row current again keeps it selected for repeated Gor or Dol, and
  // currentRowChanged updates the buttons.
  m_list->setCurrentRow(to);
  emit changed();
}

void ChartChooser::ShowAble() {
  const int row = m_list->currentRow();
  // For three rows, row 0 enables Odstrani and Dol, row 2 enables Odstrani and Gor, and no current
  // row (-1) enables none of them.
  m_remove->setEnabled(row >= 0);
  m_up->setEnabled(row > 0);
  m_down->setEnabled(row >= 0 && row + 1 < m_list->count());
}

ChartsDialog::ChartsDialog(const Texts& texts, const std::vector<ExampleChart>& examples,
                           ChartChooser::AddFiles addFiles, const QString& first, QWidget* parent)
    : QDialog(parent) {
  setObjectName(texts.name);
  setWindowTitle(texts.title);
  auto* layout = new QVBoxLayout(this);
  m_charts = new ChartChooser(examples, std::move(addFiles), this);
  if (!first.isEmpty()) m_charts->Add(first);
  // The chooser takes stretch 1, so extra height goes to the list rather than to the options or
  // the buttons.
  layout->addWidget(m_charts, 1);
  m_options = new QVBoxLayout;
  layout->addLayout(m_options);
  auto* buttons = new QDialogButtonBox(this);
  m_accept = buttons->addButton(texts.accept, QDialogButtonBox::AcceptRole);
  m_accept->setObjectName(texts.acceptName);
  // As the default button, Enter accepts the dialog. The chooser's buttons are not auto-default,
  // so they never take this over.
  m_accept->setDefault(true);
  // The "&" gives the cancel text from save_questions a mnemonic on its first letter.
  buttons->addButton(u'&' + QString::fromUtf16(CancelAnswer), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Each add, removal or move asks Able again.
  connect(m_charts, &ChartChooser::changed, this, &ChartsDialog::ShowAble);
}

void ChartsDialog::ShowAble() { m_accept->setEnabled(Able()); }

}  // namespace tavorin
