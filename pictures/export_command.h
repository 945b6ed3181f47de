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

// The files a command-line run reads, known by what they are rather than by their names, so
// that no output of the run replaces one under any name.
class RunInputs final {
 public:
  explicit RunInputs(const QStringList& files);
  // The input that `output` names, under any name; empty where it names none.
  QString InputAt(const QString& output) const;
  const platform::KeptFiles& Kept() const { return m_kept; }

 private:
  QStringList m_names;
  platform::KeptFiles m_kept;
};

// The size of the file `path` names, to be weighed before it is read; nothing where the
// system tells none.
std::optional<qint64> FileSizeOf(const QString& path);

// The command line's one way to tell the user something: a line on standard error.
void PrintMessage(const QString& message);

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
