// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessible_names.h"

#include "app/chart_picture.h"
#include "lesson/cell_text.h"
#include "ui_main_window.h"

#include <QAccessibleWidget>
#include <QColor>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tavorin {

namespace {

// The guidelines' least contrast for small text, and for a mark against what is beside it.
constexpr double kReadableContrast = 4.5;
constexpr double kMarkContrast = 3;
// Pen width of the focus mark in pixels; DrawFocusMark insets the rectangle by half of it so the
// whole stroke stays inside the area.
constexpr int kMarkWidth = 2;

// Relative luminance: each channel is taken from sRGB to linear light, then weighted. White gives
// 1 and black gives 0.
double Luminance(const QColor& color) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// Roles Qt cannot know: the chart is a chart, not a blank filler; a raised panel that holds
// controls is a pane, not a window's frame.
QAccessibleInterface* Role(const QString& key, QObject* object) {
  // nullptr lets Qt fall back to its own interface for the object.
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (key == QLatin1StringView(ChartPicture::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Chart);
  const auto* frame = qobject_cast<QFrame*>(widget);
  // Qt also asks about subclasses under their base class names; the exact metaObject check keeps
  // subclasses such as labels out, so only a plain panel-shaped QFrame becomes a pane.
  if (key == QLatin1StringView(QFrame::staticMetaObject.className()) && frame &&
      frame->metaObject() == &QFrame::staticMetaObject && frame->frameShape() == QFrame::Panel)
    return new QAccessibleWidget(widget, QAccessible::Pane);
  return nullptr;
}

}  // namespace

void NameControls(Ui::Form1& ui) {
  // A static local is initialised once, so the factory is installed once however often
  // NameControls runs; the comma operator yields true.
  static const bool installed = (QAccessible::installFactory(Role), true);
  Q_UNUSED(installed);
  ui.Panel1->setAccessibleName(QStringLiteral("Podatki"));
  ui.Panel2->setAccessibleName(QStringLiteral("Klimogram"));
  ui.Tabela->setAccessibleName(QStringLiteral("Podatki klimograma"));
  ui.Tabela->setAccessibleDescription(
      QStringLiteral("Mesečne temperature v °C in padavine v mm, od januarja do decembra"));
  // The label gives the line edit its accessible name.
  ui.Label1->setBuddy(ui.ImeKraja);
  ui.ImeKraja->setAccessibleDescription(QStringLiteral("Napis pod klimogramom, navadno ime kraja"));
  ui.Gumbek->setAccessibleDescription(QStringLiteral("Kopira klimogram v odložišče kot sliko"));
}

QVariant CellAccessibleData(int month, int row, const QString& text, int role) {
  switch (role) {
    case Qt::AccessibleTextRole:
      return CellAccessibleText(month, row, text);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      // An empty problem returns no value, so a valid cell shows no tooltip and has no
      // description.
      if (QString problem = CellProblem(text); !problem.isEmpty()) return problem;
      return {};
    default:
      return {};
  }
}

// Order of arguments does not matter. For white against black the ratio is (1 + 0.05) / (0 + 0.05)
// = 21; equal colours give 1.
double ContrastRatio(const QColor& a, const QColor& b) {
  const auto [dark, light] = std::minmax({Luminance(a), Luminance(b)});
  return (light + 0.05) / (dark + 0.05);
}

QColor FocusMarkColor(const QPalette& palette, const QColor& background) {
  const QColor highlight = palette.color(QPalette::Highlight);
  // The fallback colour is used without checking its own contrast.
  return ContrastRatio(highlight, background) >= kMarkContrast ? highlight
                                                               : palette.color(QPalette::HighlightedText);
}

void DrawFocusMark(QPainter& painter, const QRect& area, const QPalette& palette, const QColor& background) {
  // save and restore keep the caller's pen and brush.
  painter.save();
  painter.setPen(QPen(FocusMarkColor(palette, background), kMarkWidth));
  painter.setBrush(Qt::NoBrush);
  // With width 2 the rectangle shrinks by 1 on each side, so the stroke centred on it fills the
  // outer two pixels.
  painter.drawRect(
      QRectF(area).adjusted(kMarkWidth / 2.0, kMarkWidth / 2.0, -kMarkWidth / 2.0, -kMarkWidth / 2.0));
  painter.restore();
}

QColor InvalidCellColor(const QPalette& palette) {
  const QColor red(0xc0, 0x00, 0x00);
  const QColor lightRed(0xff, 0x80, 0x80);
  // `lightRed` is used when `red` is too dark against the palette's Base colour, for example on a
  // dark theme.
  return ContrastRatio(red, palette.color(QPalette::Base)) >= kReadableContrast ? red : lightRed;
}

}  // namespace tavorin
