// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_dialogs.h"

#include "chart_file/chart_file.h"
#include "chart_file/save_questions.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tavorin {

namespace {

QString Filter() { return QStringLiteral("Tavorin (*.%1)").arg(QLatin1StringView(ChartFileSuffix)); }

std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QString& suggested = {}) {
  QFileDialog dialog(parent, mode == QFileDialog::AcceptOpen ? QStringLiteral("Odpri tavorin")
                                                             : QStringLiteral("Shrani tavorin"));
  dialog.setNameFilter(Filter());
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(QFileDialog::AnyFile);  // the chosen file need not exist
  } else {
    dialog.setDefaultSuffix(QLatin1StringView(ChartFileSuffix));
    // The file commands ask in Slovenian, and "Ne" brings the user back here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!suggested.isEmpty()) dialog.selectFile(suggested);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

// Escape and the close box take Cancel where it is offered, otherwise No.
Answer RunQuestion(QWidget* parent, const QString& question, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tavorin"), question, buttons, parent);
  // Qt's own Slovenian catalogue has no words for the standard buttons.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Da"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Ne"));
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
    cancel->setText(u'&' + QString::fromUtf16(CancelAnswer));
    box.setEscapeButton(cancel);
  } else {
    box.setEscapeButton(QMessageBox::No);
  }
  box.setDefaultButton(defaultButton);
  box.exec();
  if (box.clickedButton() == box.button(QMessageBox::Yes)) return Answer::Yes;
  if (box.clickedButton() == box.button(QMessageBox::No)) return Answer::No;
  return Answer::Cancel;
}

}  // namespace

Answer WindowDialogs::Ask(const QString& question) {
  return RunQuestion(m_parent, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                     QMessageBox::Yes);
}

bool WindowDialogs::Confirm(const QString& question) {
  // Enter alone does not replace a file.
  return RunQuestion(m_parent, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == Answer::Yes;
}

std::optional<QString> WindowDialogs::OpenPath() { return RunFileDialog(m_parent, QFileDialog::AcceptOpen); }

std::optional<QStringList> WindowDialogs::OpenPaths() {
  QFileDialog dialog(m_parent, QStringLiteral("Tavorini za delovni list"));
  dialog.setNameFilter(Filter());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles();
}

std::optional<QString> WindowDialogs::SavePath(const QString& suggested) {
  return RunFileDialog(m_parent, QFileDialog::AcceptSave, suggested);
}

std::optional<QString> WindowDialogs::SavePicturePath() {
  QFileDialog dialog(m_parent, QStringLiteral("Shrani sliko"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters{QStringLiteral("Slika PNG za tisk (*.png)"), QStringLiteral("Slika SVG (*.svg)"),
                            QStringLiteral("Dokument PDF (*.pdf)")};
  const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")};
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffixes.front());
  // A name typed without an ending gets the one of the chosen kind.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes.front()));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

void WindowDialogs::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavorin"), message, QMessageBox::Ok, m_parent);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("V redu"));
  box.exec();
}

}  // namespace tavorin
