#include "app/export_command.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  // The export draws on an image and needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("tavorin"));
  QGuiApplication::setApplicationVersion(QStringLiteral(TAVORIN_VERSION));
  return tavorin::RunHeadless(QGuiApplication::arguments());
}
