#include "app/export_command.h"
#include "app/main_window.h"
#include "app/platform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

namespace {

QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

bool HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

void SetIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral("tavorin"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TAVORIN_VERSION));
}

}  // namespace

int main(int argc, char* argv[]) {
  const QStringList arguments = Arguments(argc, argv);

  if (tavorin::IsHeadlessCall(arguments)) {
    // The export draws on an image and needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetIdentity();
    return tavorin::RunHeadless(QGuiApplication::arguments());
  }

  if (!HasDisplay()) {
    QTextStream(stderr) << "tavorin: ni zaslona za okno (DISPLAY ni nastavljen); sliko naredi z --export.\n";
    return 1;
  }
  QApplication app(argc, argv);
  SetIdentity();
  // The standard buttons and file dialogs speak Slovenian with the rest.
  QTranslator qtTranslations;
  if (qtTranslations.load(QLocale(QLocale::Slovenian), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTranslations);
  }

  tavorin::WindowDialogs dialogs;
  tavorin::SystemClipboard clipboard;
  tavorin::TForm1 form(dialogs, clipboard);
  dialogs.SetParent(&form);
  form.FormCreate(QApplication::arguments().mid(1));
  form.show();
  return QApplication::exec();
}
