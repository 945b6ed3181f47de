// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pictures_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavorin {

// The folder row and the kind box go into a form that is added to the base dialog's Options()
// layout. ShowAble is connected to every edit of the folder and also called once here, so a
// starting folder that is empty or only blanks is judged at once rather than only after the first
// edit.
PicturesDialog::PicturesDialog(const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
                               const QString& first, const QString& folder, QWidget* parent)
    : ChartsDialog({QStringLiteral("IzvoziSlike"), QStringLiteral("Izvozi slike"), QStringLiteral("Izvo&zi"),
                    QStringLiteral("Izvozi")},
                   examples, std::move(addFiles), first, parent) {
  auto* form = new QFormLayout;
  auto* place = new QHBoxLayout;
  m_folder = new QLineEdit(QDir::toNativeSeparators(folder), this);
  m_folder->setObjectName(QStringLiteral("Mapa"));
  auto* browse = new QPushButton(QStringLiteral("Pre&brskaj ..."), this);
  browse->setObjectName(QStringLiteral("Prebrskaj"));
  // Without auto-default the browse button does not turn into the default button when it takes
  // focus, so Enter keeps going to the dialog's own default button.
  browse->setAutoDefault(false);
  place->addWidget(m_folder, 1);
  place->addWidget(browse);
  auto* folderLabel = new QLabel(QStringLiteral("M&apa:"), this);
  folderLabel->setBuddy(m_folder);
  form->addRow(folderLabel, place);
  m_format = new QComboBox(this);
  m_format->setObjectName(QStringLiteral("Vrsta"));
  // The kinds "Shrani sliko ..." writes, raster ones as large as it makes them.
  m_format->addItem(QStringLiteral("Slike PNG za tisk (*.png)"), int(PictureFormat::Png));
  m_format->addItem(QStringLiteral("Slike BMP za tisk (*.bmp)"), int(PictureFormat::Bmp));
  m_format->addItem(QStringLiteral("Slike SVG (*.svg)"), int(PictureFormat::Svg));
  m_format->addItem(QStringLiteral("Dokumenti PDF (*.pdf)"), int(PictureFormat::Pdf));
  form->addRow(QStringLiteral("&Vrsta slik:"), m_format);
  Options().addLayout(form);
  connect(browse, &QPushButton::clicked, this, &PicturesDialog::ChooseFolder);
  connect(m_folder, &QLineEdit::textChanged, this, &PicturesDialog::ShowAble);
  ShowAble();
}

// Both the charts check of the base and a folder must hold, so a folder of blanks alone, which
// Folder() trims to nothing, also keeps the export off.
bool PicturesDialog::Able() const { return ChartsDialog::Able() && !Folder().isEmpty(); }

// The field shows native separators, while callers get '/' with the blanks around the text
// trimmed: on Windows " C:\slike " gives "C:/slike".
QString PicturesDialog::Folder() const { return QDir::fromNativeSeparators(m_folder->text().trimmed()); }

PictureFormat PicturesDialog::Format() const { return PictureFormat(m_format->currentData().toInt()); }

void PicturesDialog::ChooseFolder() {
  // Browsing starts in the folder typed so far; a cancelled choice comes back empty and leaves the
  // field as it was.
  const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Mapa za slike"), Folder());
  if (!chosen.isEmpty()) m_folder->setText(QDir::toNativeSeparators(chosen));
}

}  // namespace tavorin
