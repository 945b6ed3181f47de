// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_dialogs.h"

#include "chart_file/chart_file.h"
#include "chart_file/save_questions.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavorin {

namespace {

// The one name pattern built from ChartFileSuffix, used by both the single and the multiple open
// dialogs.
QString Filter() { return QStringLiteral("Tavorin (*.%1)").arg(QLatin1StringView(ChartFileSuffix)); }

// Shared by OpenPath and SavePath. It gives nullopt when the dialog is cancelled or nothing is
// selected. An empty folder leaves the dialog's starting directory to Qt.
std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& folder,
                                     const QString& suggested = {}) {
  QFileDialog dialog(parent, mode == QFileDialog::AcceptOpen ? QStringLiteral("Odpri tavorin")
                                                             : QStringLiteral("Shrani tavorin"));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.setNameFilter(Filter());
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(QFileDialog::AnyFile);  // the chosen file need not exist
  } else {
    // A typed name without an ending gets ChartFileSuffix appended.
    dialog.setDefaultSuffix(QLatin1StringView(ChartFileSuffix));
    // The file commands ask in Slovenian, and "Ne" brings the user back here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!suggested.isEmpty()) dialog.selectFile(suggested);
  }
  // selectedFiles() is checked for emptiness before front() is taken from it.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

// Escape and the close box take Cancel where it is offered, otherwise No.
Answer RunQuestion(QWidget* parent, const QString& question, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton) {
  // Both callers offer Yes and No, so the two button() calls below find their buttons; only Cancel
  // is looked up with a null check.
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
  // Any other outcome, Cancel or the Escape button where it is Cancel, ends as Answer::Cancel.
  if (box.clickedButton() == box.button(QMessageBox::Yes)) return Answer::Yes;
  if (box.clickedButton() == box.button(QMessageBox::No)) return Answer::No;
  return Answer::Cancel;
}

}  // namespace

// Control characters and the characters Windows refuses in names are dropped, then blanks and dots
// are trimmed from both ends: " Graf: 1. " becomes "Graf 1". A caption of dots alone gives an
// empty name.
QString FileNameFromCaption(const QString& caption) {
  static const QString kRefused = QStringLiteral("<>:\"/\\|?*");
  QString name;
  for (const QChar c : caption) {
    if (c.category() == QChar::Other_Control || kRefused.contains(c)) continue;
    name += c;
  }
  qsizetype begin = 0, end = name.size();
  while (begin < end && (name[begin].isSpace() || name[begin] == u'.')) ++begin;
  while (end > begin && (name[end - 1].isSpace() || name[end - 1] == u'.')) --end;
  return name.sliced(begin, end - begin);
}

// Three answers, with "Da" taken by Enter.
Answer WindowDialogs::Ask(const QString& question) {
  return RunQuestion(m_parent, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                     QMessageBox::Yes);
}

// Only an explicit "Da" gives true; "Ne", Escape and the close box all give false.
bool WindowDialogs::Confirm(const QString& question) {
  // Enter alone does not replace a file.
  return RunQuestion(m_parent, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == Answer::Yes;
}

std::optional<QString> WindowDialogs::OpenPath() {
  return RunFileDialog(m_parent, QFileDialog::AcceptOpen, m_folder);
}

// Unlike OpenPath, every chosen file must exist and several can be taken at once; a cancel gives
// nullopt.
std::optional<QStringList> WindowDialogs::OpenPaths() {
  QFileDialog dialog(m_parent, QStringLiteral("Tavorini za delovni list"));
  if (!m_folder.isEmpty()) dialog.setDirectory(m_folder);
  dialog.setNameFilter(Filter());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles();
}

// The first item starts as current. "Da" returns the current row, "Ne" returns row 0, and Cancel,
// Escape or the close box leave `clicked` null and give a default-built Choice.
Choice WindowDialogs::Choose(const QString& question, const QStringList& items) {
  QDialog dialog(m_parent);
  dialog.setWindowTitle(QStringLiteral("Tavorin"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(question, &dialog);
  auto* list = new QListWidget(&dialog);
  text->setBuddy(list);
  list->addItems(items);
  list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* yes = buttons->addButton(QStringLiteral("&Da"), QDialogButtonBox::AcceptRole);
  QPushButton* no = buttons->addButton(QStringLiteral("&Ne"), QDialogButtonBox::DestructiveRole);
  buttons->addButton(u'&' + QString::fromUtf16(CancelAnswer), QDialogButtonBox::RejectRole);
  yes->setDefault(true);
  layout->addWidget(text);
  layout->addWidget(list);
  layout->addWidget(buttons);
  QAbstractButton* clicked = nullptr;
  QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* button) {
    clicked = button;
    // "Da" and "Ne" both end the dialog as Accepted, so the answer is read from `clicked` rather
    // than from what exec() returns.
    dialog.done(button == yes || button == no ? QDialog::Accepted : QDialog::Rejected);
  });
  // A double click takes the item as "Da" does.
  QObject::connect(list, &QListWidget::itemActivated, &dialog, [&] {
    clicked = yes;
    dialog.accept();
  });
  dialog.exec();
  // With no items the current row is -1, so max gives 0.
  if (clicked == yes) return {Answer::Yes, std::max(0, list->currentRow())};
  if (clicked == no) return {Answer::No, 0};
  return {};
}

std::optional<QString> WindowDialogs::SavePath(const QString& suggested) {
  return RunFileDialog(m_parent, QFileDialog::AcceptSave, m_folder, suggested);
}

// The filters and the suffixes are kept in the same order, so a filter's index picks its suffix;
// PNG is the starting default.
std::optional<QString> WindowDialogs::SavePicturePath() {
  QFileDialog dialog(m_parent, QStringLiteral("Shrani sliko"));
  if (!m_folder.isEmpty()) dialog.setDirectory(m_folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters{QStringLiteral("Slika PNG za tisk (*.png)"), QStringLiteral("Slika SVG (*.svg)"),
                            QStringLiteral("Dokument PDF (*.pdf)")};
  const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")};
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffixes.front());
  // A name typed without an ending gets the one of the chosen kind.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    // A filter not in the list gives index -1, for which value() falls back to "png".
    dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes.front()));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

void WindowDialogs::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavorin"), message, QMessageBox::Ok, m_parent);
  // The OK button's text is replaced here, for the same reason as the Yes and No buttons in
  // RunQuestion.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("V redu"));
  box.exec();
}

}  // namespace tavorin
