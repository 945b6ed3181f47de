/*
 * Turns one chart file into a PNG or BMP image without a window. RunHeadless parses the command
 * line, checks the output option, the one file and the height, then calls ExportChart. ExportChart
 * loads the file, draws it, encodes the image in memory and replaces the output file in one step.
 * ExportChart returns an empty string on success and a readable message otherwise, which
 * RunHeadless prints and turns into exit code 1. IsHeadlessCall only scans the raw arguments,
 * before any parser has run.
 */
#include "app/export_command.h"

#include "chart/chart_error.h"
#include "chart/draw_chart.h"
#include "chart_file/atomic_file.h"
#include "chart_file/chart_file.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextStream>

#include <cstdio>

namespace tavorin {

namespace {

// Upper bound for --height; the lower bound is 1.
constexpr int kMaxExportHeight = 20000;

// The suffix is lowercased, so "Mapa.PNG" gives "png"; any other suffix gives an empty string, and
// ExportChart then refuses before reading the chart file.
QString FormatFor(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == u"png" || suffix == u"bmp") return suffix;
  return {};
}

void PrintLine(FILE* stream, const QString& line) {
  QTextStream(stream) << line << Qt::endl;
}

}  // namespace

QString ExportChart(const ExportRequest& request) {
  const QString format = FormatFor(request.output);
  if (format.isEmpty()) {
    return QStringLiteral("Slike »%1« ni mogoče zapisati: ime mora imeti končnico .png ali .bmp.")
        .arg(request.output);
  }
  ChartState state;
  const LoadResult loaded = LoadChartFile(request.chartFile, state);
  // A file that could not be opened ends the export with the loader's own message.
  if (!loaded.opened) return loaded.error;

  QImage picture;
  // The width is always ChartImageWidth; only the height comes from the request. A ChartFloatError
  // from drawing becomes the returned message.
  try {
    DrawChart(state, QSize(ChartImageWidth, request.height), picture);
  } catch (const ChartFloatError& error) {
    return error.message();
  }

  // Encoded in memory first: the encoder never meets a failing disk, and the file takes
  // the place of the old one only once all of it is written.
  QByteArray encoded;
  {
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    if (!writer.write(picture)) {
      return QStringLiteral("Slike »%1« ni mogoče zapisati: %2").arg(request.output, writer.errorString());
    }
  }
  QString error;
  // On failure the old output file is left as it was, and `error` says why.
  if (!WriteFileAtomically(request.output, encoded, &error)) {
    return QStringLiteral("Slike »%1« ni mogoče zapisati: %2").arg(request.output, error);
  }
  return {};
}

// Skips the program name and stops at "--", so a file named like an option after it does not
// count; startsWith also catches "--export=out.png".
bool IsHeadlessCall(const QStringList& arguments) {
  for (const QString& argument : arguments.mid(1)) {
    if (argument == u"--") break;
    if (argument.startsWith(u"--export") || argument == u"--help" || argument == u"-h" ||
        argument == u"--version" || argument == u"-v" || argument == u"--help-all") {
      return true;
    }
  }
  return false;
}

int RunHeadless(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Tavorin: klimogram enega kraja."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption exportOption(
      QStringLiteral("export"), QStringLiteral("Nariši tavorin iz DATOTEKE v sliko IZHOD (.png ali .bmp)."),
      QStringLiteral("IZHOD"));
  const QCommandLineOption heightOption(
      QStringLiteral("height"),
      QStringLiteral("Višina slike v pikslih (1 do %1; privzeto %2).")
          .arg(kMaxExportHeight)
          .arg(DefaultChartImageHeight),
      QStringLiteral("H"), QString::number(DefaultChartImageHeight));
  parser.addOption(exportOption);
  parser.addOption(heightOption);
  parser.addPositionalArgument(QStringLiteral("DATOTEKA"), QStringLiteral("Datoteka tavorina (.tvr)."));
  parser.process(arguments);  // handles --help and --version itself

  // Usage errors exit with 2, while a failed export exits with 1.
  const auto fail = [](const QString& message) {
    PrintLine(stderr, QStringLiteral("tavorin: ") + message);
    return 2;
  };
  if (!parser.isSet(exportOption)) return fail(QStringLiteral("manjka --export IZHOD."));
  const QStringList files = parser.positionalArguments();
  if (files.size() != 1) return fail(QStringLiteral("izvoz potrebuje natanko eno datoteko .tvr."));
  bool heightOk = false;
  // toInt fails on empty or non-numeric text; "0" and "20001" parse but fall outside 1 to
  // kMaxExportHeight and are refused.
  const int height = parser.value(heightOption).toInt(&heightOk);
  if (!heightOk || height < 1 || height > kMaxExportHeight) {
    return fail(QStringLiteral("višina »%1« ni celo število od 1 do %2.")
                    .arg(parser.value(heightOption))
                    .arg(kMaxExportHeight));
  }

  // front() has exactly one element here, because the size was checked above.
  const QString error = ExportChart({parser.value(exportOption), files.front(), height});
  if (!error.isEmpty()) {
    PrintLine(stderr, QStringLiteral("tavorin: ") + error);
    return 1;
  }
  return 0;
}

}  // namespace tavorin
