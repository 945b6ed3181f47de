// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/worksheet_dialog.h"

#include "chart_file/save_questions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavorin {

WorksheetDialog::WorksheetDialog(const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
                                 const QString& first, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("DelovniList"));
  setWindowTitle(QStringLiteral("Natisni delovni list"));
  auto* layout = new QVBoxLayout(this);
  m_charts = new ChartChooser(examples, std::move(addFiles), this);
  if (!first.isEmpty()) m_charts->Add(first);
  layout->addWidget(m_charts, 1);

  auto* form = new QFormLayout;
  m_perPage = new QComboBox(this);
  m_perPage->setObjectName(QStringLiteral("NaStran"));
  for (const int count : {2, 4, 6}) m_perPage->addItem(QString::number(count), count);
  m_perPage->setCurrentIndex(m_perPage->findData(DefaultWorksheetPerPage));
  form->addRow(QStringLiteral("Tavorinov na &stran:"), m_perPage);
  layout->addLayout(form);
  m_letters = new QCheckBox(QStringLiteral("Črk&e A, B, C ... namesto napisov"), this);
  m_letters->setObjectName(QStringLiteral("Crke"));
  m_sameScale = new QCheckBox(
      QStringLiteral("Enako merilo za &vse: nastavitev, ki zajame vrednosti vseh tavorinov"), this);
  m_sameScale->setObjectName(QStringLiteral("EnakoMerilo"));
  m_answers =
      new QCheckBox(QStringLiteral("Stran z &rešitvami: kraj, podnebni tip in letni podatki vsakega"), this);
  m_answers->setObjectName(QStringLiteral("Resitve"));
  for (QCheckBox* box : {m_letters, m_sameScale, m_answers}) layout->addWidget(box);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print = buttons->addButton(QStringLiteral("&Natisni ..."), QDialogButtonBox::AcceptRole);
  print->setObjectName(QStringLiteral("Natisni"));
  print->setDefault(true);
  buttons->addButton(u'&' + QString::fromUtf16(CancelAnswer), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A worksheet of no chart prints nothing.
  const auto able = [this, print] { print->setEnabled(!m_charts->Files().isEmpty()); };
  connect(m_charts, &ChartChooser::changed, this, able);
  able();
}

WorksheetPlan WorksheetDialog::Plan() const {
  WorksheetPlan plan;
  plan.files = m_charts->Files();
  plan.perPage = m_perPage->currentData().toInt();
  plan.letters = m_letters->isChecked();
  plan.sameScale = m_sameScale->isChecked();
  plan.answers = m_answers->isChecked();
  return plan;
}

}  // namespace tavorin
