#pragma once

#include "chart_file/file_commands.h"

#include <QImage>

class QWidget;

namespace tavorin {

// Where the copy button puts the picture; tests put a stand-in here.
class ChartClipboard {
 public:
  virtual ~ChartClipboard() = default;
  virtual void SetImage(const QImage& image) = 0;
};

class SystemClipboard final : public ChartClipboard {
 public:
  void SetImage(const QImage& image) override;
};

// Message boxes and file dialogs of the platform, in Slovenian.
class WindowDialogs final : public ChartDialogs {
 public:
  void SetParent(QWidget* parent) { m_parent = parent; }

  Answer Ask(const QString& question) override;
  bool Confirm(const QString& question) override;
  std::optional<QString> OpenPath() override;
  std::optional<QString> SavePath(const QString& suggested) override;
  std::optional<QString> SavePicturePath() override;
  void ShowError(const QString& message) override;

 private:
  QWidget* m_parent = nullptr;
};

}  // namespace tavorin
