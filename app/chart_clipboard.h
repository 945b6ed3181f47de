// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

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

}  // namespace tavorin
