// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/picture_batch.h"

#include "base/system_path.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_names.h"
#include "platform/safe_save.h"

#include <QFileInfo>

#include <new>
#include <optional>

namespace tavorin {

QString PictureInFolder(const QDir& folder, const QString& chartFile, PictureFormat format) {
  return folder.filePath(QFileInfo(chartFile).completeBaseName() + u'.' + PictureSuffix(format));
}

QString OutputGuard::Claim(const QString& input, const QString& output) {
  const QString path = QDir::cleanPath(QFileInfo(output).absoluteFilePath());
  const std::optional<platform::FileIdentity> file = IdentityOfName(output);
  if (const QString other = m_inputs.InputAt(output); !other.isEmpty()) {
    return QStringLiteral("slika »%1« bi zamenjala vhodno datoteko »%2«, zato ni zapisana.")
        .arg(QDir::toNativeSeparators(output), QDir::toNativeSeparators(other));
  }
  for (const Claimed& earlier : m_claimed) {
    if (earlier.path == path || (file && file == IdentityOfName(earlier.path))) {
      return QStringLiteral("»%1« gre v isto sliko »%2« kot »%3«, zato ni zapisana.")
          .arg(QDir::toNativeSeparators(input), QDir::toNativeSeparators(output),
               QDir::toNativeSeparators(earlier.input));
    }
  }
  m_claimed.push_back({path, input});
  return {};
}

QStringList WritePicturesToFolder(const QStringList& files, const QString& folder, PictureFormat format,
                                  int height, int scale) {
  const RunInputs inputs(files);
  OutputGuard guard(inputs);
  platform::GatheredWrites gathered(inputs.Kept());
  QStringList failures;
  for (const QString& file : files) {
    const QString target = PictureInFolder(QDir(folder), file, format);
    QString error = guard.Claim(file, target);
    if (error.isEmpty()) {
      // Memory that runs out for one chart ends that chart, not the batch.
      try {
        ChartState state;
        if (const LoadResult loaded = LoadChartFile(file, state); !loaded)
          error = loaded.Reason();
        else
          error = WriteEncodedPicture(EncodePicture(state, height, scale, format, target), target, &gathered)
                      .Reason();
      } catch (const std::bad_alloc&) {
        error = QStringLiteral("Tavorina »%1« ni mogoče narisati: ni dovolj pomnilnika.")
                    .arg(QDir::toNativeSeparators(file));
      }
    }
    if (!error.isEmpty()) failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), error);
  }
  // Told only of pictures on the disk: one that could not be put in place is told last.
  for (const platform::GatheredWrites::Failure& failure : gathered.Finish())
    failures << CannotWritePictureMessage(PathText(failure.path), ReasonText(failure.reason));
  return failures;
}

}  // namespace tavorin
