// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace tavorin {

// Where "Natisni ..." prints; tests print to a PDF file.
class ChartPrinter {
 public:
  // Prints on the printer as the user chose it in the dialog.
  using PrintFunction = std::function<void(QPrinter&)>;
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

// Draws pages on a paged device: nothing to say, or why they were not drawn.
using DrawPages = std::function<Expected<>(QPagedPaintDevice&)>;

// `draw` on `printer`. Where the printer would write a file itself (a PDF file chosen in the
// print dialog), Qt never opens that file: the pages are drawn in memory with the printer's
// page layout and resolution, and written through the program's one safe write, so that a
// link, a FIFO, a device or a full disk fails with its reason and an old file stays whole.
Expected<> PrintPagesOn(QPrinter& printer, const DrawPages& draw);

}  // namespace tavorin
