// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_options_help.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace tavorin {

namespace {

struct QtOption {
  const char* name;
  const char16_t* value;  // empty for a switch
  const char* context;    // where the catalogue holds Qt's text
  const char* description;
};

// Those QCoreApplication and QGuiApplication add to every program's help.
constexpr std::array<QtOption, 10> kQtOptions{{
    {"qmljsdebugger", u"VREDNOST", "QCoreApplication",
     "Activates the QML/JS debugger with a specified port. The value must be of format port:1234[,block]. "
     "\"block\" makes the application wait for a connection."},
    {"platform", u"VTIČNIK[:MOŽNOSTI]", "QGuiApplication",
     "QPA plugin. See QGuiApplication documentation for available options for each plugin."},
    {"platformpluginpath", u"POT", "QGuiApplication", "Path to the platform plugins."},
    {"platformtheme", u"TEMA", "QGuiApplication", "Platform theme."},
    {"plugin", u"VTIČNIK", "QGuiApplication", "Additional plugins to load, can be specified multiple times."},
    {"qwindowgeometry", u"GEOMETRIJA", "QGuiApplication",
     "Window geometry for the main window, using the X11-syntax, like 100x100+50+50."},
    {"qwindowicon", u"IKONA", "QGuiApplication", "Default window icon."},
    {"qwindowtitle", u"NASLOV", "QGuiApplication", "Title of the first window."},
    {"reverse", u"", "QGuiApplication",
     "Sets the application's layout direction to Qt::RightToLeft (debugging helper)."},
    {"session", u"SEJA", "QGuiApplication", "Restores the application from an earlier session."},
}};

}  // namespace

QString QtOptionsHelp() {
  QStringList names;
  for (const QtOption& option : kQtOptions) {
    const QString value = QString::fromUtf16(option.value);
    names << QStringLiteral("--") + QLatin1StringView(option.name) +
                 (value.isEmpty() ? QString() : QStringLiteral(" <%1>").arg(value));
  }
  qsizetype width = 0;
  for (const QString& name : names) width = std::max(width, name.size());
  QString help = QStringLiteral("Možnosti knjižnice Qt:\n");
  for (std::size_t i = 0; i < kQtOptions.size(); ++i) {
    help += QStringLiteral("  ") + names[qsizetype(i)].leftJustified(width + 2) +
            QCoreApplication::translate(kQtOptions[i].context, kQtOptions[i].description) + u'\n';
  }
  return help;
}

}  // namespace tavorin
