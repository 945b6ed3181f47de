// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/worksheet.h"
#include "window/chart_chooser.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tavorin {

// "Natisni delovni list ...": the charts of a worksheet and how it is laid out, in one dialog.
class WorksheetDialog final : public QDialog {
  Q_OBJECT
 public:
  // `first` (a saved chart's file, or empty) is in the list from the start.
  WorksheetDialog(const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
                  const QString& first, QWidget* parent = nullptr);

  WorksheetPlan Plan() const;

 private:
  ChartChooser* m_charts = nullptr;
  QComboBox* m_perPage = nullptr;
  QCheckBox* m_letters = nullptr;
  QCheckBox* m_sameScale = nullptr;
  QCheckBox* m_answers = nullptr;
};

}  // namespace tavorin
