// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/picture_file.h"
#include "window/chart_chooser.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace tavorin {

// "Izvozi slike ...": several charts, the folder their pictures go to and the pictures' kind.
class PicturesDialog final : public QDialog {
  Q_OBJECT
 public:
  // `first` (a saved chart's file, or empty) is in the list from the start; the folder
  // starts as `folder`.
  PicturesDialog(const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
                 const QString& first, const QString& folder, QWidget* parent = nullptr);

  QStringList Files() const { return m_charts->Files(); }
  QString Folder() const;
  PictureFormat Format() const;

 private:
  void ChooseFolder();

  ChartChooser* m_charts = nullptr;
  QLineEdit* m_folder = nullptr;
  QComboBox* m_format = nullptr;
};

}  // namespace tavorin
