// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessible_chart.h"

#include "document/chart_document.h"
#include "lesson/chart_reading.h"
#include "window/chart_clipboard.h"
#include "window/chart_picture.h"

#include <QAction>

namespace tavorin {

// Parented to the picture, so it is deleted with it. The clipboard is held only by reference in
// the action's lambda, so it must outlive the picture.
AccessibleChart::AccessibleChart(ChartPicture& picture, const ChartDocument& document,
                                 ChartClipboard& clipboard)
    : QObject(&picture), m_picture(picture), m_document(document) {
  m_picture.setFocusPolicy(Qt::TabFocus);
  auto* copy = new QAction(QStringLiteral("Kopiraj opis"), &m_picture);
  copy->setObjectName(QStringLiteral("KopirajOpis"));
  connect(copy, &QAction::triggered, this,
          [this, &clipboard] { clipboard.SetText(m_picture.accessibleDescription()); });
  m_picture.addAction(copy);
  // With this policy the widget's own actions form its context menu, so "Kopiraj opis" appears
  // there.
  m_picture.setContextMenuPolicy(Qt::ActionsContextMenu);
}

void AccessibleChart::Show(const ChartReading& reading) {
  const ChartState& chart = m_document.Chart();
  const QString name = chart.caption.isEmpty() ? QStringLiteral("Klimogram") : chart.caption;
  const QString description = ChartDescription(reading);
  // Each of these announces its change to a screen reader, when there is one.
  m_picture.setAccessibleName(name);
  m_picture.setAccessibleDescription(description);
}

}  // namespace tavorin
