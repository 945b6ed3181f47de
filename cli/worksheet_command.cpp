// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/worksheet_command.h"

#include "base/input_files.h"
#include "base/system_path.h"
#include "chart/scale.h"
#include "chart_file/file_names.h"
#include "cli/terminal_text.h"
#include "lesson/lesson_text.h"
#include "pictures/picture_file.h"
#include "pictures/worksheet.h"
#include "platform/safe_save.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

#include <new>

namespace tavorin {

namespace {

const QString kWorksheetOption = QStringLiteral("worksheet");
const QString kPerPageOption = QStringLiteral("per-page");
const QString kLettersOption = QStringLiteral("letters");
const QString kSameScaleOption = QStringLiteral("same-scale");
const QString kAnswersOption = QStringLiteral("answers");

}  // namespace

void AddWorksheetOptions(QCommandLineParser& parser) {
  parser.addOptions({
      QCommandLineOption(
          kWorksheetOption,
          QStringLiteral("Delovni list: tavorini v pravi velikosti na straneh A4 v datoteki PDF LIST."),
          QStringLiteral("LIST")),
      QCommandLineOption(kPerPageOption,
                         QStringLiteral("Tavorinov na stran delovnega lista: 2, 4 ali 6 (privzeto %1).")
                             .arg(DefaultWorksheetPerPage),
                         QStringLiteral("N"), QString::number(DefaultWorksheetPerPage)),
      QCommandLineOption(kLettersOption, QStringLiteral("Na delovnem listu črke A, B, C ... namesto napisov; "
                                                        "zadnja stran pove, katera črka je kateri kraj.")),
      QCommandLineOption(kSameScaleOption,
                         QStringLiteral("Vsi tavorini delovnega lista v isti nastavitvi osi: prvi, ki zajame "
                                        "vse njihove vrednosti (sicer v »%1«).")
                             .arg(PresetName(LastScaleMode))),
      QCommandLineOption(kAnswersOption, QStringLiteral("Za tavorini še rešitve: kraj vsakega tavorina (s "
                                                        "--letters ob njegovi črki), podnebni tip in letni "
                                                        "podatki.")),
  });
}

bool IsWorksheetCall(const QCommandLineParser& parser) { return parser.isSet(kWorksheetOption); }

QString WorksheetOnlyOption(const QCommandLineParser& parser) {
  for (const QString& option : {kPerPageOption, kLettersOption, kSameScaleOption, kAnswersOption})
    if (parser.isSet(option)) return QStringLiteral("--") + option;
  return {};
}

int RunWorksheet(const QCommandLineParser& parser, const QHash<QString, QString>& undecodable) {
  const auto fail = [](const QString& message) {
    PrintMessage(message);
    return 2;
  };
  const QString output = parser.value(kWorksheetOption);
  WorksheetPlan plan;
  plan.letters = parser.isSet(kLettersOption);
  plan.sameScale = parser.isSet(kSameScaleOption);
  plan.answers = parser.isSet(kAnswersOption);
  plan.files = parser.positionalArguments();
  bool ok = false;
  plan.perPage = parser.value(kPerPageOption).toInt(&ok);
  if (!ok || !IsWorksheetPerPage(plan.perPage))
    return fail(QStringLiteral("tavorinov na stran »%1« ni 2, 4 ali 6.").arg(parser.value(kPerPageOption)));
  if (PictureFormatFor(output) != PictureFormat::Pdf)
    return fail(
        QStringLiteral("delovni list gre v datoteko .pdf, ne v »%1«.").arg(QDir::toNativeSeparators(output)));
  if (plan.files.isEmpty()) return fail(QStringLiteral("manjka datoteka .tvr."));
  if (const auto bad = undecodable.constFind(output); bad != undecodable.cend()) return fail(*bad + u'.');
  // An input under any name (the same path, a symbolic or a hard link), or by its name where
  // it is not there yet.
  const RunInputs inputs(plan.files);
  QString input = inputs.InputAt(output);
  const QString outputPath = QFileInfo(output).absoluteFilePath();
  for (const QString& file : plan.files) {
    if (input.isEmpty() && QFileInfo(file).absoluteFilePath() == outputPath) input = file;
  }
  if (!input.isEmpty())
    return fail(QStringLiteral("delovni list bi zamenjal vhodno datoteko »%1«.")
                    .arg(QDir::toNativeSeparators(input)));

  const Worksheet worksheet = LoadWorksheet(plan.files, undecodable);
  for (const QString& error : worksheet.errors) PrintMessage(error);
  // Drawn all the same, as the chart draws a value beyond its own axes; but said.
  if (plan.sameScale) {
    for (const QString& file : SharedWorksheetScale(worksheet).unheld)
      PrintMessage(QStringLiteral("vrednosti tavorina »%1« ležijo zunaj osi tudi v »%2«.")
                       .arg(QDir::toNativeSeparators(file), PresetName(LastScaleMode)));
  }
  // Drawn whole in memory first: a failure leaves an old file as it was.
  QByteArray bytes;
  try {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(PrintDotsPerInch);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("Delovni list"));
    pdf.setCreator(QStringLiteral("Tavorin"));
    if (const Expected<> printed = PrintWorksheet(worksheet, plan, pdf); !printed) {
      PrintMessage(CannotWritePictureMessage(output, printed.Reason()));
      return 1;
    }
  } catch (const std::bad_alloc&) {
    PrintMessage(CannotWritePictureMessage(output, QStringLiteral("ni dovolj pomnilnika")));
    return 1;
  }
  const platform::Result<std::filesystem::path> name = SystemPath(output);
  const platform::Result<> written = name ? platform::WriteFileSafely(*name, AsBytes(bytes), inputs.Kept())
                                          : platform::Result<>(platform::Failure{name.Reason()});
  if (!written) {
    PrintMessage(CannotWritePictureMessage(output, ReasonText(written.Reason())));
    return 1;
  }
  return worksheet.errors.isEmpty() ? 0 : 1;
}

}  // namespace tavorin
