// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessible_names.h"

#include "ui_main_window.h"
#include "window/chart_picture.h"

#include <QAccessibleWidget>

namespace tavorin {

namespace {

// Roles Qt cannot know: the chart is a chart, not a blank filler; a raised panel that holds
// controls is a pane, not a window's frame.
QAccessibleInterface* Role(const QString& key, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (key == QLatin1StringView(ChartPicture::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Chart);
  const auto* frame = qobject_cast<QFrame*>(widget);
  if (key == QLatin1StringView(QFrame::staticMetaObject.className()) && frame &&
      frame->metaObject() == &QFrame::staticMetaObject && frame->frameShape() == QFrame::Panel)
    return new QAccessibleWidget(widget, QAccessible::Pane);
  return nullptr;
}

}  // namespace

void NameControls(Ui::Form1& ui) {
  static const bool installed = (QAccessible::installFactory(Role), true);
  Q_UNUSED(installed);
  ui.Panel1->setAccessibleName(QStringLiteral("Podatki"));
  ui.Panel2->setAccessibleName(QStringLiteral("Klimogram"));
  ui.Tabela->setAccessibleName(QStringLiteral("Podatki klimograma"));
  ui.Tabela->setAccessibleDescription(
      QStringLiteral("Mesečne temperature v °C in padavine v mm, od januarja do decembra"));
  ui.Label1->setBuddy(ui.ImeKraja);
  ui.ImeKraja->setAccessibleDescription(QStringLiteral("Napis pod klimogramom, navadno ime kraja"));
  ui.Gumbek->setAccessibleDescription(QStringLiteral("Kopira klimogram v odložišče kot sliko"));
}

}  // namespace tavorin
