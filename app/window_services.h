#pragma once

#include "chart_file/file_commands.h"

#include <QImage>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace tavorin {

// Where the copy button puts the picture; tests put a stand-in here.
class ChartClipboard {
 public:
  virtual ~ChartClipboard() = default;
  virtual void SetImage(const QImage& image) = 0;
};

// Where "Natisni ..." prints; tests print to a PDF file.
class ChartPrinter {
 public:
  // Draws the chart on the printer it is given.
  using PrintFunction = std::function<void(QPagedPaintDevice&)>;
  virtual ~ChartPrinter() = default;
  // Lets the user choose a printer and print; `print` may run more than once (a preview).
  virtual void Print(const PrintFunction& print) = 0;
};

// The platform's print dialog with a preview of the page.
class PreviewPrinter final : public ChartPrinter {
 public:
  explicit PreviewPrinter(QWidget* parent = nullptr) : m_parent(parent) {}
  void Print(const PrintFunction& print) override;

 private:
  QWidget* m_parent = nullptr;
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
