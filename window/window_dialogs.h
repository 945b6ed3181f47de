// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart_file/file_commands.h"

class QWidget;

namespace tavorin {

// A caption as a file's name: without the characters a file name cannot hold (on Windows,
// which is the strictest) and without blanks and dots at its ends; empty where none is left.
QString FileNameFromCaption(const QString& caption);

// Message boxes and file dialogs of the platform, in Slovenian.
class WindowDialogs final : public ChartDialogs {
 public:
  void SetParent(QWidget* parent) { m_parent = parent; }

  Answer Ask(const QString& question) override;
  bool Confirm(const QString& question) override;
  std::optional<QString> OpenPath() override;
  std::optional<QString> SavePath(const QString& suggested) override;
  std::optional<QString> SavePicturePath() override;
  std::optional<QStringList> OpenPaths() override;
  Choice Choose(const QString& question, const QStringList& items) override;
  void ShowError(const QString& message) override;
  void SetStartFolder(const QString& folder) override { m_folder = folder; }

 private:
  QWidget* m_parent = nullptr;
  QString m_folder;
};

}  // namespace tavorin
