// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"
#include "chart/chart_state.h"
#include "chart_file/chart_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tavorin {

class ChartDocument;
class ChartDialogs;

// A chart with unsaved changes is kept in its recovery copy at most this long after its first
// unsaved change, and again this often while the changes go on.
inline constexpr int RecoveryCopyDelayMilliseconds = 2000;
inline constexpr int RecoveryCopyIntervalMilliseconds = 10000;

// The copy's lines after the chart's: any name a system gives a file fits.
inline constexpr qsizetype MaxRecoveryCopyTrailerBytes = qsizetype{64} * 1024;
// The largest copy a window writes: the largest chart a save writes, and the copy's lines.
inline constexpr qsizetype MaxRecoveryCopyBytes = MaxChartFileBytes + MaxRecoveryCopyTrailerBytes;

// A chart as its recovery copy holds it: the chart, the file it belongs to (a full path, or
// empty for a new chart), when the copy was written, and the machine and process of the
// window that wrote it (empty and 0 in a copy that names none).
struct RecoveredChart {
  ChartState chart;
  QString fileName;
  QDateTime written;
  QString machine;
  qint64 process = 0;
};

// The copy's bytes: the chart file's lines as a save writes them, then a line that marks
// the copy, the chart's file name, when it was written and the window that wrote it, so the
// chart part is read as any chart file is.
Expected<QByteArray> RecoveryCopyBytes(const RecoveredChart& copy);
// The copy read back; nothing for bytes that are no whole copy, or name a file by no full
// path (or with a NUL in it).
std::optional<RecoveredChart> ReadRecoveryCopy(QByteArrayView bytes);

// "Najden je neshranjen tavorin »NAME« z dne …. Ga obnovim?", with another machine named.
QString RecoveryQuestion(const RecoveredChart& copy);
// Several copies at once: the question, and each copy as the list shows it.
QString RecoveryListQuestion(qsizetype count);
QString RecoveryItem(const RecoveredChart& copy);

// The folder of the recovery copies: the user's data folder of the program.
QString RecoveryFolder();

// When the copy is written; the tests' own may be shorter.
struct RecoveryCopyTimes {
  int first = RecoveryCopyDelayMilliseconds;
  int every = RecoveryCopyIntervalMilliseconds;
};

// The recovery copy of one window's chart: while the chart has unsaved changes it is written
// at most RecoveryCopyDelayMilliseconds after the first one and every
// RecoveryCopyIntervalMilliseconds while they go on, through the safe save, into `folder`,
// which must be the user's alone; it goes once nothing is unsaved. A lock beside it, held
// while this object lives, keeps other windows from offering it, and the copy names its
// machine and process for when the lock is gone.
class RecoveryCopy final {
 public:
  using Times = RecoveryCopyTimes;
  RecoveryCopy(ChartDocument& document, const QString& folder, Times times = {});
  RecoveryCopy(const RecoveryCopy&) = delete;
  RecoveryCopy& operator=(const RecoveryCopy&) = delete;
  // Keeps a copy with unsaved changes for the next start.
  ~RecoveryCopy();

  // Where a failure to write the copy is told, once for each reason, and what the offer
  // refused or removed.
  void SetFailureShown(std::function<void(const QString& message)> shown) { m_shown = std::move(shown); }

  // The copy as the chart is now: written while there are unsaved changes, removed otherwise.
  // False where it could not be written.
  bool WriteNow();
  // The chart was closed as the user asked: no copy is kept, whatever was unsaved.
  void Discard();
  const QString& Path() const { return m_path; }

  // Offers the copies of windows that have gone, the newest first, one question for one and
  // one list for several: "Da" hands the chart to `open` (its copy goes once this window's own
  // stands), "Ne" deletes them, cancelling keeps them for the next start. A copy whose window
  // still runs on this machine is never offered; one of another machine is offered with the
  // machine named. A copy that is no whole copy is removed, and one the user may not trust
  // (a link, no regular file, another user's, open to others) is left; the user is told of
  // each.
  void OfferLeftCopies(ChartDialogs& dialogs, const std::function<void(const RecoveredChart&)>& open);

 private:
  void Changed();
  // Why the copy could not be written, or empty.
  QString Write() const;
  void Tell(const QString& failure);  // a failure to keep the copy, once
  void Remove();
  void RemoveAdopted();

  ChartDocument& m_document;
  QString m_folder;
  QString m_path;
  QString m_folderFailure;  // why the folder is not used; empty where it is
  Times m_times;
  std::unique_ptr<QLockFile> m_lock;
  QTimer m_timer;
  QElapsedTimer m_sinceWritten;  // invalid while no copy stands
  // The left copy brought back, kept until this window's own copy holds its chart.
  QString m_adopted;
  std::unique_ptr<QLockFile> m_adoptedLock;
  QString m_lastFailure;
  bool m_discarded = false;
  std::function<void(const QString&)> m_shown;
};

}  // namespace tavorin
