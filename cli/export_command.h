// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/picture_file.h"
#include "platform/safe_save.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

namespace tavorin {

struct ExportRequest {
  QString output;  // a picture file, or with several charts a folder
  QString chartFile;
  int height = 0;
  int scale = 1;
  PictureFormat format = PictureFormat::Png;
  platform::KeptFiles kept;  // the run's inputs, never written over
};

// Draws the chart of `request.chartFile`, loaded into a freshly started chart state, and
// writes it to `request.output` only once all of it was drawn.
Expected<> ExportChart(const ExportRequest& request);

// Whether the arguments ask for no window (export, help, version).
bool IsHeadlessCall(const QStringList& arguments);

// Whether the arguments ask for help, the version or an export whose text is all in the
// bitmap font (PNG or BMP at scale 1, the font readable): such a call needs no platform and
// no font database, so a QCoreApplication does. False for Qt's own options, which only the
// GUI application takes.
bool NeedsNoGuiApplication(const QStringList& arguments);

// The options of the whole command line, the window's and the export's.
void AddCommandLineOptions(QCommandLineParser& parser);

// The export, from a parsed command line; needs a QGuiApplication. `undecodable` holds the
// arguments whose names the system has otherwise (UndecodableArguments): no chart is read
// from or written to one of those. Returns the exit status.
int RunHeadless(const QCommandLineParser& parser, const QHash<QString, QString>& undecodable = {});

}  // namespace tavorin
