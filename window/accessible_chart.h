// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace tavorin {

class ChartClipboard;
class ChartDocument;
class ChartPicture;
struct ChartReading;

// The chart for a pupil who cannot see it: a screen reader names the picture by the chart's
// caption and reads its description, which follows every change of the chart; "Kopiraj
// opis" in the picture's context menu copies that text. The picture takes the focus by Tab.
class AccessibleChart final : public QObject {
  Q_OBJECT
 public:
  AccessibleChart(ChartPicture& picture, const ChartDocument& document, ChartClipboard& clipboard);

  // The name and the description of the document's chart as it stands, read as `reading`.
  void Show(const ChartReading& reading);

 private:
  ChartPicture& m_picture;
  const ChartDocument& m_document;
};

}  // namespace tavorin
