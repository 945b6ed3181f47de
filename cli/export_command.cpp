// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/export_command.h"

#include "base/input_files.h"

#include "base/system_path.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_names.h"
#include "cli/ordered_batch.h"
#include "cli/terminal_text.h"
#include "cli/worksheet_command.h"
#include "lesson/lesson_text.h"
#include "pictures/picture_batch.h"
#include "pictures/worksheet.h"
#include "platform/file_status.h"
#include "platform/safe_save.h"
#include "platform/stop_requests.h"
#include "platform/system_error.h"
#include "platform/terminal.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

namespace tavorin {

namespace {

// An output that names a folder: one picture a chart goes in there.
bool IsFolder(const QString& output) {
  return output.endsWith(u'/') || output.endsWith(QDir::separator()) || QFileInfo(output).isDir();
}

bool ParseInRange(const QString& text, int low, int high, int* value) {
  bool ok = false;
  *value = text.toInt(&ok);
  return ok && *value >= low && *value <= high;
}

// A raster picture in memory: 4 bytes a pixel, at most 1.25 GB (--height 20000 --scale 8).
qint64 RasterBytes(int height, int scale) { return qint64{ChartImageWidth} * scale * height * scale * 4; }

// What a batch's pictures may hold in memory at once; one picture always.
constexpr qint64 kBatchPictureBytes = qint64{512} << 20;

// Threads for a batch of such pictures: big ones are drawn one or few at a time.
int RasterThreads(const ExportRequest& request) {
  if (request.format == PictureFormat::Svg || request.format == PictureFormat::Pdf) return INT_MAX;
  return int(std::max<qint64>(1, kBatchPictureBytes / RasterBytes(request.height, request.scale)));
}

// Each option's name once, for declaring it and for reading it back.
const QString kExportOption = QStringLiteral("export");
const QString kHeightOption = QStringLiteral("height");
const QString kScaleOption = QStringLiteral("scale");
const QString kFormatOption = QStringLiteral("format");
const QString kFiguresOption = QStringLiteral("figures");
const QString kFiguresFile = QStringLiteral("figures.tsv");

// What the figures table written to a file may hold in memory: a chart whose line would take
// it past this is told and left out, as a picture too large for memory is.
constexpr qint64 kFiguresTableBytes = qint64{512} << 20;

// The figures of every chart as a table, a header line first, in UTF-8; a chart that cannot
// be read is told and left out. `flush`, given, takes each line as it is done, so that no
// more than one is held.
QByteArray FiguresTable(const QStringList& files, const QHash<QString, QString>& undecodable, int* failures,
                        const std::function<bool(QByteArray&)>& flush = {}) {
  QByteArray table = (FiguresHeaderLine() + u'\n').toUtf8();
  if (flush && !flush(table)) return table;
  for (const QString& file : files) {
    if (platform::StopRequested()) break;
    const auto fail = [&](const QString& message) {
      PrintMessage(message);
      ++*failures;
    };
    if (const auto bad = undecodable.constFind(file); bad != undecodable.cend()) {
      fail(QStringLiteral("%1: %2.").arg(file, *bad));
      continue;
    }
    // Weighed before it is read: its line holds no more characters than the file has bytes,
    // at most three bytes a character in UTF-8.
    constexpr qint64 kFixedCells = 1024;
    if (const std::optional<qint64> size = FileSizeOf(file);
        !flush && size &&
        table.size() + 3 * (std::min(*size, kFiguresTableBytes) + file.size()) + kFixedCells >
            kFiguresTableBytes) {
      fail(QStringLiteral("Letnih podatkov tavorina »%1« ni mogoče dodati: tabela bi bila večja od %2 MB.")
               .arg(QDir::toNativeSeparators(file))
               .arg(kFiguresTableBytes >> 20));
      continue;
    }
    try {
      ChartState state;
      if (const LoadResult loaded = LoadChartFile(file, state); !loaded) {
        fail(loaded.Reason());
        continue;
      }
      table += (FiguresLine(file, state) + u'\n').toUtf8();
    } catch (const std::bad_alloc&) {
      fail(QStringLiteral("Letnih podatkov tavorina »%1« ni mogoče izračunati: ni dovolj pomnilnika.")
               .arg(QDir::toNativeSeparators(file)));
      continue;
    }
    if (flush && !flush(table)) break;
  }
  return table;
}

// All of `bytes` on standard output, in pieces between which a request to stop (caught for
// an export) ends the writing; the reason where they could not be written.
std::optional<QString> WriteStandardOutput(const QByteArray& bytes) {
  constexpr qsizetype kPiece = qsizetype{64} << 10;
  for (qsizetype done = 0; done < bytes.size() && !platform::StopRequested(); done += kPiece) {
    const std::size_t size = std::size_t(std::min(kPiece, bytes.size() - done));
    errno = 0;
    // Binary on Windows too: the table is the same bytes on both systems.
    if (platform::WriteBytes(stdout, std::string_view(bytes.constData() + done, size))) continue;
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
    return ReasonText(platform::ErrorReason(error));
  }
  return std::nullopt;
}

int RunExport(const QCommandLineParser& parser, const QHash<QString, QString>& undecodable);

// The kind of picture an export asks for: a folder's from --format, one picture's from its
// name. Nothing where that names none.
std::optional<PictureFormat> RequestedFormat(const QCommandLineParser& parser) {
  const QString output = parser.value(kExportOption);
  return IsFolder(output) ? PictureFormatNamed(parser.value(kFormatOption)) : PictureFormatFor(output);
}

// Memory that runs out for one chart ends that chart, not the run: its line names it.
template <typename Work>
auto OrOutOfMemory(const QString& chartFile, Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return Error{QStringLiteral("Tavorina »%1« ni mogoče narisati: ni dovolj pomnilnika.")
                     .arg(QDir::toNativeSeparators(chartFile))};
  }
}

}  // namespace

Expected<> ExportChart(const ExportRequest& request) {
  return OrOutOfMemory(request.chartFile, [&]() -> Expected<> {
    ChartState state;
    if (const LoadResult loaded = LoadChartFile(request.chartFile, state); !loaded)
      return Error{loaded.Reason()};
    return WriteEncodedPicture(
        EncodePicture(state, request.height, request.scale, request.format, request.output), request.output,
        nullptr, request.kept);
  });
}

bool IsHeadlessCall(const QStringList& arguments) {
  for (const QString& argument : arguments.mid(1)) {
    if (argument == u"--") break;
    if (argument.startsWith(u"--export") || argument == u"--help" || argument == u"-h" ||
        argument == u"--version" || argument == u"-v" || argument == u"--help-all" ||
        argument == u"--figures" || argument.startsWith(u"--worksheet")) {
      return true;
    }
  }
  return false;
}

bool NeedsNoGuiApplication(const QStringList& arguments) {
  QCommandLineParser parser;
  AddCommandLineOptions(parser);
  if (!parser.parse(arguments) || parser.isSet(QStringLiteral("help-all"))) return false;
  if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) return true;
  if (!parser.isSet(kExportOption)) return parser.isSet(kFiguresOption);  // text alone
  // A scale out of range is refused before anything is drawn.
  if (int scale = 1; ParseInRange(parser.value(kScaleOption), 2, MaxChartScale, &scale)) return false;
  const std::optional<PictureFormat> format = RequestedFormat(parser);
  if (format == PictureFormat::Svg || format == PictureFormat::Pdf) return false;
  return static_cast<bool>(InstalledBitmapFontReadable());
}

void AddCommandLineOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Tavorin: klimogram enega kraja.\n"
      "Izvoz ene datoteke: --export SLIKA.png DATOTEKA.tvr (tudi .bmp, .svg, .pdf).\n"
      "Izvoz več datotek: --export MAPA/ [--format png] DATOTEKA.tvr ...\n"
      "Letni podatki in podnebni tip: --figures DATOTEKA.tvr ... (z --export MAPA/ v MAPA/figures.tsv).\n"
      "Delovni list: --worksheet LIST.pdf [--per-page N] [--letters] [--same-scale] [--answers] "
      "DATOTEKA.tvr ..."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption exportOption(
      kExportOption, QStringLiteral("Nariši tavorin v sliko IZHOD ali, z več datotekami, v mapo IZHOD/."),
      QStringLiteral("IZHOD"));
  const QCommandLineOption heightOption(
      kHeightOption,
      QStringLiteral("Višina slike v pikslih tavorina (1 do %1; privzeto %2).")
          .arg(MaxPictureHeight)
          .arg(DefaultChartImageHeight),
      QStringLiteral("H"), QString::number(DefaultChartImageHeight));
  const QCommandLineOption scaleOption(
      kScaleOption,
      QStringLiteral("Rastrska slika K-krat večja, za tisk (1 do %1; privzeto 1). Slika zasede v pomnilniku "
                     "%2 bajtov krat H krat K na kvadrat, največ %3 MB; pri izvozu v mapo jih je hkrati "
                     "toliko, da skupaj ne presežejo %4 MB, ena pa vedno.")
          .arg(MaxChartScale)
          .arg(ChartImageWidth * 4)
          .arg(RasterBytes(MaxPictureHeight, MaxChartScale) >> 20)
          .arg(kBatchPictureBytes >> 20),
      QStringLiteral("K"), QStringLiteral("1"));
  const QCommandLineOption formatOption(
      kFormatOption, QStringLiteral("Vrsta slik pri izvozu v mapo: png, bmp, svg ali pdf (privzeto png)."),
      QStringLiteral("VRSTA"), QStringLiteral("png"));
  const QCommandLineOption figuresOption(
      kFiguresOption,
      QStringLiteral("Izpiši letne podatke in podnebni tip vsakega tavorina, ločene s tabulatorji; "
                     "z --export MAPA/ jih zapiši v MAPA/%1.")
          .arg(kFiguresFile));
  parser.addOptions({exportOption, heightOption, scaleOption, formatOption, figuresOption});
  AddWorksheetOptions(parser);
  parser.addPositionalArgument(QStringLiteral("DATOTEKA"), QStringLiteral("Datoteka tavorina (.tvr)."),
                               QStringLiteral("DATOTEKA..."));
}

int RunHeadless(const QCommandLineParser& parser, const QHash<QString, QString>& undecodable) {
  if (IsWorksheetCall(parser)) return RunWorksheet(parser, undecodable);
  if (const QString option = WorksheetOnlyOption(parser); !option.isEmpty()) {
    PrintMessage(QStringLiteral("%1 velja le za delovni list: --worksheet LIST.pdf.").arg(option));
    return 2;
  }
  if (!parser.isSet(kFiguresOption)) return RunExport(parser, undecodable);
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) {
    PrintMessage(QStringLiteral("manjka datoteka .tvr."));
    return 2;
  }
  int status = 0;
  const QString output = parser.value(kExportOption);
  const bool intoFolder = parser.isSet(kExportOption) && IsFolder(output);
  if (parser.isSet(kExportOption)) {
    status = RunExport(parser, undecodable);
    if (status == 2) return status;  // refused before anything was drawn
  }
  int failures = 0;
  if (intoFolder) {
    // A request to stop ends the table between charts, never half written. To standard
    // output nothing is left to tidy: a request there ends the run as it would.
    if (const platform::Result<> caught = platform::CatchStopRequests(); !caught) {
      PrintMessage(QStringLiteral("izpisa ni mogoče začeti: %1.").arg(ReasonText(caught.Reason())));
      return 2;
    }
    const QString path = QDir(output).filePath(kFiguresFile);
    const RunInputs inputs(files);
    if (const QString input = inputs.InputAt(path); !input.isEmpty()) {
      // Told before any chart is read: the table would go nowhere.
      PrintMessage(QStringLiteral("datoteka »%1« bi zamenjala vhodno datoteko »%2«, zato ni zapisana.")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(input)));
      return 1;
    }
    const QByteArray table = FiguresTable(files, undecodable, &failures);
    if (const int stop = platform::StopRequested()) platform::EndAsRequested(stop);
    const platform::Result<std::filesystem::path> name = SystemPath(path);
    const platform::Result<> written = name ? platform::WriteFileSafely(*name, AsBytes(table), inputs.Kept())
                                            : platform::Result<>(platform::Failure{name.Reason()});
    if (!written) {
      PrintMessage(QStringLiteral("datoteke »%1« ni mogoče zapisati: %2")
                       .arg(QDir::toNativeSeparators(path), ReasonText(written.Reason())));
      ++failures;
    }
  } else {
    std::optional<QString> broken;
    (void)FiguresTable(files, undecodable, &failures, [&](QByteArray& lines) {
      broken = WriteStandardOutput(lines);
      lines.clear();
      return !broken;
    });
    if (broken) {
      PrintMessage(QStringLiteral("letnih podatkov ni mogoče izpisati: %1.").arg(*broken));
      ++failures;
    }
  }
  if (const int stop = platform::StopRequested()) platform::EndAsRequested(stop);
  return status != 0 || failures != 0 ? 1 : 0;
}

namespace {

int RunExport(const QCommandLineParser& parser, const QHash<QString, QString>& undecodable) {
  const QString exportOption = kExportOption;
  const QString heightOption = kHeightOption;
  const QString scaleOption = kScaleOption;
  const QString formatOption = kFormatOption;
  const auto fail = [](const QString& message) {
    PrintMessage(message);
    return 2;
  };
  if (!parser.isSet(exportOption)) return fail(QStringLiteral("manjka --export IZHOD."));
  const QString output = parser.value(exportOption);
  const QStringList files = parser.positionalArguments();
  ExportRequest request;
  if (!ParseInRange(parser.value(heightOption), 1, MaxPictureHeight, &request.height)) {
    return fail(QStringLiteral("višina »%1« ni celo število od 1 do %2.")
                    .arg(parser.value(heightOption))
                    .arg(MaxPictureHeight));
  }
  if (!ParseInRange(parser.value(scaleOption), 1, MaxChartScale, &request.scale)) {
    return fail(QStringLiteral("povečava »%1« ni celo število od 1 do %2.")
                    .arg(parser.value(scaleOption))
                    .arg(MaxChartScale));
  }
  if (files.isEmpty()) return fail(QStringLiteral("manjka datoteka .tvr."));
  // A request to stop ends the export between pictures, never half way through one.
  if (const platform::Result<> caught = platform::CatchStopRequests(); !caught)
    return fail(QStringLiteral("izvoza ni mogoče začeti: %1.").arg(ReasonText(caught.Reason())));
  if (const auto bad = undecodable.constFind(output); bad != undecodable.cend()) return fail(*bad + u'.');
  const RunInputs inputs(files);
  request.kept = inputs.Kept();
  OutputGuard guard(inputs);
  const auto exportTo = [&](const QString& file, const QString& target) -> Expected<> {
    if (const auto bad = undecodable.constFind(file); bad != undecodable.cend()) return Error{*bad + u'.'};
    if (QString clash = guard.Claim(file, target); !clash.isEmpty()) return Error{std::move(clash)};
    request.chartFile = file;
    request.output = target;
    return ExportChart(request);
  };

  if (!IsFolder(output)) {
    if (files.size() != 1) return fail(QStringLiteral("več datotek gre le v mapo: --export MAPA/."));
    if (parser.isSet(formatOption))
      return fail(QStringLiteral("--format velja za izvoz v mapo; vrsto ene slike pove njena končnica."));
    const auto format = RequestedFormat(parser);
    if (!format) return fail(NoPictureFormatMessage(output));
    request.format = *format;
    const Expected<> exported = exportTo(files.front(), output);
    // A request to stop waited for the picture to be whole or not there.
    if (const int stop = platform::StopRequested()) platform::EndAsRequested(stop);
    if (exported) return 0;
    PrintMessage(exported.Reason());
    return 1;
  }

  const auto format = RequestedFormat(parser);
  if (!format)
    return fail(QStringLiteral("vrsta »%1« ni png, bmp, svg ali pdf.").arg(parser.value(formatOption)));
  request.format = *format;
  const QDir folder(output);
  if (!folder.exists()) return fail(QStringLiteral("mape »%1« ni.").arg(output));
  // One process for all: fonts load once. Charts are loaded and drawn on a thread a core;
  // the refusals, the writing and the messages stay on this thread in input order, as a
  // serial run has them. A chart that fails is told, the others written.
  const auto target = [&](const QString& file) { return PictureInFolder(folder, file, *format); };
  // The libraries' font set-up happens once here, not in threads at the same time.
  (void)EncodePicture(ChartState{}, request.height, request.scale, request.format, QString());
  int failures = 0;
  qsizetype written = 0;  // charts whose pictures were written or refused, before a stop
  platform::GatheredWrites gathered(inputs.Kept());
  RunInOrder(
      std::size_t(files.size()), std::min(BatchThreads(std::size_t(files.size())), RasterThreads(request)),
      [&](std::size_t i) {
        const QString& file = files[qsizetype(i)];
        if (undecodable.contains(file) || platform::StopRequested()) return EncodedPicture(QByteArray());
        return OrOutOfMemory(file, [&] {
          ChartState state;
          if (const LoadResult loaded = LoadChartFile(file, state); !loaded)
            return EncodedPicture(Error{loaded.Reason()});
          return EncodePicture(state, request.height, request.scale, request.format, target(file));
        });
      },
      [&](std::size_t i, const EncodedPicture& picture) {
        if (platform::StopRequested()) return;
        const QString& file = files[qsizetype(i)];
        ++written;
        QString error;
        if (const auto bad = undecodable.constFind(file); bad != undecodable.cend())
          error = *bad + u'.';
        else if (const QString clash = guard.Claim(file, target(file)); !clash.isEmpty())
          error = clash;
        else
          error = WriteEncodedPicture(picture, target(file), &gathered).Reason();
        if (!error.isEmpty()) {
          PrintMessage(QStringLiteral("%1: %2").arg(file, error));
          ++failures;
        }
      });
  // Success is told only of pictures on the disk: one that could not be put in place is
  // told last.
  for (const platform::GatheredWrites::Failure& failure : gathered.Finish()) {
    PrintMessage(CannotWritePictureMessage(PathText(failure.path), ReasonText(failure.reason)));
    ++failures;
  }
  // Stopped: what was finished is in place, nothing else is left; said, then ended as asked.
  if (const int stop = platform::StopRequested()) {
    PrintMessage(QStringLiteral("izvoz je ustavljen: obdelanih je %1 od %2 tavorinov.")
                     .arg(written)
                     .arg(files.size()));
    platform::EndAsRequested(stop);
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

}  // namespace tavorin
