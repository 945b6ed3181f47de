// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/worksheet.h"
#include "window/chart_chooser.h"

class QCheckBox;
class QComboBox;

namespace tavorin {

// "Natisni delovni list ...": the charts of a worksheet and how it is laid out, in one dialog.
class WorksheetDialog final : public ChartsDialog {
  Q_OBJECT
 public:
  WorksheetDialog(const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
                  const QString& first, QWidget* parent = nullptr);

  WorksheetPlan Plan() const;

 private:
  QComboBox* m_perPage = nullptr;
  QCheckBox* m_letters = nullptr;
  QCheckBox* m_sameScale = nullptr;
  QCheckBox* m_answers = nullptr;
};

}  // namespace tavorin
