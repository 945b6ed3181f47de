#include "app/platform.h"

#include "chart_file/chart_file.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

namespace tavorin {

namespace {

QString Filter() { return QStringLiteral("Tavorin (*.%1)").arg(QLatin1StringView(ChartFileSuffix)); }

std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, mode == QFileDialog::AcceptOpen ? QStringLiteral("Odpri tavorin")
                                                             : QStringLiteral("Shrani tavorin"));
  dialog.setNameFilter(Filter());
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(QFileDialog::AnyFile);  // the chosen file need not exist
  } else {
    dialog.setDefaultSuffix(QLatin1StringView(ChartFileSuffix));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

void PreviewPrinter::Print(const PrintFunction& print) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, m_parent);
  dialog.setWindowTitle(QStringLiteral("Natisni tavorin"));
  // The preview draws the page as often as it needs; printing from it draws it once more.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    if (target) print(*target);
  });
  dialog.exec();
}

void SystemClipboard::SetImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

Answer WindowDialogs::Ask(const QString& question) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tavorin"), question,
                  QMessageBox::Yes | QMessageBox::No, m_parent);
  // Escape and the close box answer neither: a hidden button takes them.
  // Qt's own Slovenian catalogue has no words for the standard buttons.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Da"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Ne"));
  QPushButton* neither = box.addButton(QMessageBox::Cancel);
  neither->hide();
  box.setEscapeButton(neither);
  box.setDefaultButton(QMessageBox::Yes);
  box.exec();
  if (box.clickedButton() == box.button(QMessageBox::Yes)) return Answer::Yes;
  if (box.clickedButton() == box.button(QMessageBox::No)) return Answer::No;
  return Answer::Cancel;
}

std::optional<QString> WindowDialogs::OpenPath() { return RunFileDialog(m_parent, QFileDialog::AcceptOpen); }

std::optional<QString> WindowDialogs::SavePath() { return RunFileDialog(m_parent, QFileDialog::AcceptSave); }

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
