// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/input_files.h"
#include "pictures/picture_file.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavorin {

// The picture of `chartFile` among a batch's pictures in `folder`: the chart file's name
// without its ending, with the ending of `format`.
QString PictureInFolder(const QDir& folder, const QString& chartFile, PictureFormat format);

// Keeps a batch of pictures from replacing what it must not: one of its inputs (under any
// name), or a picture an earlier chart of the same batch was to go to.
class OutputGuard final {
 public:
  explicit OutputGuard(const RunInputs& inputs) : m_inputs(inputs) {}

  // Why the picture of `input` may not go to `output`, or empty; claims `output` for it.
  QString Claim(const QString& input, const QString& output);

 private:
  struct Claimed {
    QString path;
    QString input;
  };
  const RunInputs& m_inputs;
  std::vector<Claimed> m_claimed;
};

// The pictures of `files` written into `folder`, one a chart named by PictureInFolder,
// `height` chart pixels high, raster ones `scale` times larger. A chart that cannot be read,
// drawn or written is left out; the others are written. What failed, a line each, the chart
// file's name first.
QStringList WritePicturesToFolder(const QStringList& files, const QString& folder, PictureFormat format,
                                  int height, int scale);

}  // namespace tavorin
