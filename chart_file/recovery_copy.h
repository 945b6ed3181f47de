// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/chart_state.h"
#include "chart/expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tavorin {

class ChartDocument;
class ChartDialogs;

// How long after the last change a chart with unsaved changes is kept in its recovery copy.
inline constexpr int RecoveryCopyDelayMilliseconds = 2000;

// A chart as its recovery copy holds it: the chart, the file it belongs to (empty for a new
// chart) and when the copy was written.
struct RecoveredChart {
  ChartState chart;
  QString fileName;
  QDateTime written;
};

// The copy's bytes: the chart file's lines as a save writes them, then a line that marks
// the copy, the chart's file name and when it was written, so the chart part is read as
// any chart file is.
Expected<QByteArray> RecoveryCopyBytes(const RecoveredChart& copy);
// The copy read back; nothing for bytes that are no whole copy.
std::optional<RecoveredChart> ReadRecoveryCopy(QByteArrayView bytes);

// "Najden je neshranjen tavorin »NAME« z dne …. Ga obnovim?"
QString RecoveryQuestion(const RecoveredChart& copy);

// The folder of the recovery copies: the user's data folder of the program.
QString RecoveryFolder();

// The recovery copy of one window's chart: while the chart has unsaved changes it is written
// RecoveryCopyDelayMilliseconds after the last change, privately and safely, into `folder`;
// it goes once nothing is unsaved. A lock beside it, held while this object lives, keeps
// other windows from offering it.
class RecoveryCopy final {
 public:
  RecoveryCopy(ChartDocument& document, const QString& folder);
  RecoveryCopy(const RecoveryCopy&) = delete;
  RecoveryCopy& operator=(const RecoveryCopy&) = delete;
  // Keeps a copy with unsaved changes for the next start.
  ~RecoveryCopy();

  // Where a failure to write the copy is told, once for each reason.
  void SetFailureShown(std::function<void(const QString& message)> shown) { m_shown = std::move(shown); }

  // The copy as the chart is now: written while there are unsaved changes, removed otherwise.
  void WriteNow();
  // The chart was closed as the user asked: no copy is kept, whatever was unsaved.
  void Discard();
  const QString& Path() const { return m_path; }

  // Offers the copies of windows that have gone, the newest first: "Da" hands the chart to
  // `open` and ends the offer, "Ne" deletes the copy, cancelling keeps it for the next start
  // and ends the offer. A copy whose window still runs is never offered.
  void OfferLeftCopies(ChartDialogs& dialogs, const std::function<void(const RecoveredChart&)>& open);

 private:
  void Remove();

  ChartDocument& m_document;
  QString m_folder;
  QString m_path;
  std::unique_ptr<QLockFile> m_lock;
  QTimer m_timer;
  QString m_lastFailure;
  bool m_discarded = false;
  std::function<void(const QString&)> m_shown;
};

}  // namespace tavorin
