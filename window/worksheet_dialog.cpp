// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/worksheet_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace tavorin {

// Builds on the charts dialog by passing it an object name, a title and two button captions, then
// adds the layout options below the chart list through Options().
WorksheetDialog::WorksheetDialog(const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
                                 const QString& first, QWidget* parent)
    : ChartsDialog({QStringLiteral("DelovniList"), QStringLiteral("Natisni delovni list"),
                    QStringLiteral("&Natisni ..."), QStringLiteral("Natisni")},
                   examples, std::move(addFiles), first, parent) {
  auto* form = new QFormLayout;
  m_perPage = new QComboBox(this);
  m_perPage->setObjectName(QStringLiteral("NaStran"));
  // Each item carries its count as int data, which Plan reads back, so the shown text and the
  // value agree.
  for (const int count : {2, 4, 6}) m_perPage->addItem(QString::number(count), count);
  // Selects the item whose data equals DefaultWorksheetPerPage; findData matches only one of 2, 4
  // or 6.
  m_perPage->setCurrentIndex(m_perPage->findData(DefaultWorksheetPerPage));
  form->addRow(QStringLiteral("Tavorinov na &stran:"), m_perPage);
  Options().addLayout(form);
  m_letters = new QCheckBox(QStringLiteral("Črk&e A, B, C ... namesto napisov"), this);
  m_letters->setObjectName(QStringLiteral("Crke"));
  m_sameScale = new QCheckBox(
      QStringLiteral("Enako merilo za &vse: nastavitev, ki zajame vrednosti vseh tavorinov"), this);
  m_sameScale->setObjectName(QStringLiteral("EnakoMerilo"));
  m_answers =
      new QCheckBox(QStringLiteral("Stran z &rešitvami: kraj, podnebni tip in letni podatki vsakega"), this);
  m_answers->setObjectName(QStringLiteral("Resitve"));
  // The three boxes go under the per-page row in the options layout, in this order.
  for (QCheckBox* box : {m_letters, m_sameScale, m_answers}) Options().addWidget(box);
  // A worksheet of no chart prints nothing.
  ShowAble();
}

// Gathers the chosen files and each option from its control's current state at the moment of the
// call.
WorksheetPlan WorksheetDialog::Plan() const {
  WorksheetPlan plan;
  plan.files = Files();
  // Uses the item data rather than the text, so choosing "4" gives perPage 4.
  plan.perPage = m_perPage->currentData().toInt();
  plan.letters = m_letters->isChecked();
  plan.sameScale = m_sameScale->isChecked();
  plan.answers = m_answers->isChecked();
  return plan;
}

}  // namespace tavorin
