#include "app/export_command.h"
#include "app/main_window.h"
#include "app/platform.h"
#include "app/translation.h"

#include <QApplication>
#include <QTextStream>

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
    // The usage line names the program, not the path it was started from.
    char name[] = "tavorin";
    argv[0] = name;
    QGuiApplication app(argc, argv);
    SetIdentity();
    tavorin::InstallTranslations(app);
    return tavorin::RunHeadless(QGuiApplication::arguments());
  }

  if (!HasDisplay()) {
    QTextStream(stderr) << "tavorin: ni zaslona za okno (DISPLAY ni nastavljen); sliko naredi z --export.\n";
    return 1;
  }
  QApplication app(argc, argv);
  SetIdentity();
  tavorin::InstallTranslations(app);

  tavorin::WindowDialogs dialogs;
  tavorin::SystemClipboard clipboard;
  tavorin::TForm1 form(dialogs, clipboard);
  dialogs.SetParent(&form);
  form.FormCreate(QApplication::arguments().mid(1));
  form.show();
  return QApplication::exec();
}
