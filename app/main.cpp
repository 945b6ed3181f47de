#include "app/export_command.h"
#include "app/main_window.h"
#include "app/platform.h"
#include "chart_file/system_file.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTimer>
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

// Without a window, the program's own line is all a failure prints: Qt's notices (no
// XDG_RUNTIME_DIR and the like) stay out of it.
void KeepQtNoticesOut(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) QTextStream(stderr) << message << Qt::endl;
}

void SetIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral("tavorin"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TAVORIN_VERSION));
}

}  // namespace

int main(int argc, char* argv[]) {
  const QStringList arguments = Arguments(argc, argv);
  // Names the system has otherwise than as text: never opened or saved under another name.
  const QHash<QString, QString> undecodable = tavorin::UndecodableArguments(argc, argv);

  if (tavorin::IsHeadlessCall(arguments)) {
    qInstallMessageHandler(KeepQtNoticesOut);
    // The export draws on an image and needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetIdentity();
    return tavorin::RunHeadless(QGuiApplication::arguments(), undecodable);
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
  QStringList files = QApplication::arguments().mid(1);
  if (!files.isEmpty() && undecodable.contains(files.front())) {
    const QString why = undecodable.value(files.front());
    files.clear();  // an empty chart with no name, not a new chart under a changed one
    QTimer::singleShot(0, &form, [&dialogs, why] {
      dialogs.ShowError(QStringLiteral("Datoteke ni mogoče odpreti: %1.").arg(why));
    });
  }
  form.FormCreate(files);
  form.show();
  return QApplication::exec();
}
