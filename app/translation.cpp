// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavorin {

namespace {

constexpr char kTranslatorName[] = "tavorin_translator";

QTranslator* NewTranslator(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  translator->setObjectName(QLatin1StringView(kTranslatorName));
  return translator;
}

}  // namespace

bool InstallTranslations(QCoreApplication& app) {
  // Installed later is asked first: ours before Debian's.
  QTranslator* debian = NewTranslator(app);
  if (debian->load(QLocale(QLocale::Slovenian), QStringLiteral("qt"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(debian);
  } else {
    delete debian;
  }
  QTranslator* ours = NewTranslator(app);
  if (!ours->load(QStringLiteral(":/i18n/tavorin_sl.qm"))) {
    delete ours;
    return false;
  }
  QCoreApplication::installTranslator(ours);
  return true;
}

void RemoveTranslations(QCoreApplication& app) {
  for (QTranslator* translator :
       app.findChildren<QTranslator*>(QLatin1StringView(kTranslatorName), Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

}  // namespace tavorin
