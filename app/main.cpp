// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_options_help.h"
#include "app/translation.h"
#include "app/window_entry.h"
#include "base/system_path.h"
#include "chart/chart_fonts.h"
#include "chart_file/file_names.h"
#include "cli/export_command.h"
#include "cli/terminal_text.h"
#include "platform/program_folder.h"
#include "platform/stop_requests.h"
#include "platform/system.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

namespace {

QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

bool HasDisplay() {
  // Windows and macOS always have one; elsewhere it is a server the environment names.
  namespace os = tavorin::platform;
  if (os::kWindows || os::kSystem == os::System::MacOs) return true;
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The platform plugin an export's GUI application is started on, while it starts.
const char* g_exportPlatform = nullptr;

// An installation without the export's platform plugin: one line that names it.
void SayPlatformPluginMissing(const QByteArray& platform) {
  tavorin::PrintMessage(QStringLiteral("slike ni mogoče narisati: Qt ne najde vtičnika »%1« (platforms), "
                                       "namestitev programa ni cela.")
                            .arg(QString::fromLocal8Bit(platform)));
}

// Whether the platform plugin `platform` is where Qt looks for it: in platforms/ beside the
// program, as the install puts it, or in a folder Qt is told of. Asked before the
// application is made, because Qt on Windows shows a box for a missing one, on which an
// export without anyone at the screen would wait.
bool PlatformPluginThere(const QByteArray& platform) {
  const QString file = u'q' + QString::fromLocal8Bit(platform.split(':').front()) + QStringLiteral(".dll");
  QStringList folders{tavorin::PathText(tavorin::platform::ProgramFolder()) + QStringLiteral("/platforms")};
  folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u';', Qt::SkipEmptyParts);
  for (const QString& plugins : qEnvironmentVariable("QT_PLUGIN_PATH").split(u';', Qt::SkipEmptyParts))
    folders << plugins + QStringLiteral("/platforms");
  return std::any_of(folders.begin(), folders.end(),
                     [&](const QString& folder) { return QFileInfo::exists(folder + u'/' + file); });
}

// Without a window, the program's own line is all a failure prints: Qt's notices (no
// XDG_RUNTIME_DIR and the like) stay out of it.
void KeepQtNoticesOut(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  if (g_exportPlatform) {
    // An exit with the program's own line, not Qt's abort (which Windows shows as a crash).
    SayPlatformPluginMissing(g_exportPlatform);
    std::_Exit(1);
  }
  tavorin::PrintMessage(message);
}

// Qt's notices while the window's application starts (no XDG_RUNTIME_DIR and the like),
// held until the command line is known to be good: a wrong option's line comes first.
QStringList& HeldNotices() {
  static QStringList held;
  return held;
}
QtMessageHandler g_qtHandler = nullptr;

// The notices held, as Qt would have printed them, and Qt's own handling from now on.
void ReleaseQtNotices() {
  qInstallMessageHandler(g_qtHandler);
  for (const QString& notice : std::exchange(HeldNotices(), {})) {
    tavorin::PrintText(stderr, notice + u'\n');
  }
}

void HoldQtNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    // Qt gives up: what it said before (a display it could not reach) is the reason.
    ReleaseQtNotices();
    g_qtHandler ? g_qtHandler(type, context, message) : tavorin::PrintMessage(message);
    return;
  }
  HeldNotices() << qFormatLogMessage(type, context, message);
}

void SetIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral("tavorin"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TAVORIN_VERSION));
}

}  // namespace

int main(int argc, char* argv[]) {
  // An exception that escapes ends the program with a line the user can read.
  std::set_terminate(tavorin::EndUnexpectedly);
  // A file-size limit fails the write, which keeps the old file whole and says so.
  tavorin::platform::IgnoreFileSizeLimitSignal();
  // Only which platform the application needs; the parser below decides what to do.
  const QStringList arguments = Arguments(argc, argv);
  const bool headless = tavorin::IsHeadlessCall(arguments);
  // Names the system has otherwise than as text: never opened or saved under another name.
  const QHash<QString, QString> undecodable = tavorin::UndecodableArguments(argc, argv);
  const bool window = !headless && HasDisplay();
  // The usage line names the program, not the path it was started from.
  char name[] = "tavorin";
  argv[0] = name;
  std::unique_ptr<QCoreApplication> app;
  const tavorin::WindowEntry* windowEntry = nullptr;
  if (window) {
    windowEntry = tavorin_window_entry();
    g_qtHandler = qInstallMessageHandler(HoldQtNotices);
    app.reset(windowEntry->makeApplication(argc, argv));
  } else {
    qInstallMessageHandler(KeepQtNoticesOut);
    if (headless && tavorin::NeedsNoGuiApplication(arguments)) {
      // One picture is mostly the process's start and end: no platform plugin to look
      // for, and no font database that Qt's teardown would set up only to free it.
      app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
      // The export draws on an image and needs no display.
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      // Qt's own -platform comes before the environment.
      const qsizetype given = std::max(arguments.indexOf(QStringLiteral("-platform")),
                                       arguments.indexOf(QStringLiteral("--platform")));
      const QByteArray platform = given > 0 && given + 1 < arguments.size()
                                      ? arguments[given + 1].toLocal8Bit()
                                      : qgetenv("QT_QPA_PLATFORM");
      if (tavorin::platform::kWindows && !PlatformPluginThere(platform)) {
        SayPlatformPluginMissing(platform);
        return 1;
      }
      g_exportPlatform = platform.constData();
      app = std::make_unique<QGuiApplication>(argc, argv);
      g_exportPlatform = nullptr;
    }
  }
  SetIdentity();
  tavorin::InstallTranslations(*app);

  // One pass over what Qt has left of the arguments: it takes its own (-platform and the
  // like). After "--" every argument is a file.
  QCommandLineParser parser;
  tavorin::AddCommandLineOptions(parser);
  if (!parser.parse(QCoreApplication::arguments())) {
    const QStringList unknown = parser.unknownOptionNames();
    tavorin::PrintMessage(
        (unknown.isEmpty() ? parser.errorText()
                           : QStringLiteral("neznana izbira »%1%2«.")
                                 .arg(unknown.front().size() == 1 ? u"-" : u"--", unknown.front())) +
        QStringLiteral("\nUporaba: tavorin [DATOTEKA.tvr] ali tavorin --export IZHOD DATOTEKA.tvr ...; "
                       "vse izbire: tavorin --help"));
    if (window) ReleaseQtNotices();
    return 2;
  }
  if (window) ReleaseQtNotices();
  // Qt's listing of its own options keeps English value names and texts: ours instead.
  if (parser.isSet(QStringLiteral("help-all"))) {
    tavorin::PrintText(stdout, parser.helpText() + u'\n' + tavorin::QtOptionsHelp());
    return 0;
  }
  // Qt's own printing of the help writes UTF-8 whatever the terminal takes.
  if (parser.isSet(QStringLiteral("help"))) {
    tavorin::PrintText(stdout, parser.helpText());
    return 0;
  }
  // Through the program's own output: Qt's showVersion prints nothing on Windows where
  // standard output is no console.
  if (parser.isSet(QStringLiteral("version"))) {
    tavorin::PrintText(
        stdout, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
    return 0;
  }
  if (const tavorin::Expected<> font = tavorin::InstalledBitmapFontReadable(); !font) {
    tavorin::PrintMessage(
        QStringLiteral("pisave klimograma »%1« ni mogoče prebrati (%2): besedilo je narisano v "
                       "obrisni pisavi.")
            .arg(tavorin::InstalledFontFile(), font.Reason()));
  }
  // The window takes no option: any other is the export's.
  if (headless || !parser.optionNames().isEmpty()) return tavorin::RunHeadless(parser, undecodable);
  if (!window) {
    tavorin::PrintMessage(
        QStringLiteral("ni zaslona za okno (DISPLAY ni nastavljen); sliko naredi z --export."));
    return 1;
  }

  return windowEntry->run(parser.positionalArguments(), undecodable);
}
