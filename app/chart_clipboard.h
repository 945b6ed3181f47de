// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace tavorin {

// Where the copy button puts the picture, and "Kopiraj opis" the chart's description; tests
// put a stand-in here.
class ChartClipboard {
 public:
  virtual ~ChartClipboard() = default;
  virtual void SetImage(const QImage& image) = 0;
  virtual void SetText(const QString& text) = 0;
};

class SystemClipboard final : public ChartClipboard {
 public:
  void SetImage(const QImage& image) override;
  void SetText(const QString& text) override;
};

}  // namespace tavorin
