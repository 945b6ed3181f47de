// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/picture_file.h"
#include "window/chart_chooser.h"

class QComboBox;
class QLineEdit;

namespace tavorin {

// "Izvozi slike ...": several charts, the folder their pictures go to and the pictures' kind.
class PicturesDialog final : public ChartsDialog {
  Q_OBJECT
 public:
  // The folder starts as `folder`.
  PicturesDialog(const std::vector<ExampleChart>& examples, ChartChooser::AddFiles addFiles,
                 const QString& first, const QString& folder, QWidget* parent = nullptr);

  QString Folder() const;
  PictureFormat Format() const;

 protected:
  // Nothing to write, or nowhere to write it: no export.
  bool Able() const override;

 private:
  void ChooseFolder();

  QLineEdit* m_folder = nullptr;
  QComboBox* m_format = nullptr;
};

}  // namespace tavorin
