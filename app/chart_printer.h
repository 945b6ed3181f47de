// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace tavorin {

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

}  // namespace tavorin
