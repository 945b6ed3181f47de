// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/recovery_copy.h"

#include "chart/system_path.h"
#include "chart_file/chart_file.h"
#include "chart_file/file_commands.h"
#include "chart_file/file_names.h"
#include "document/chart_document.h"
#include "platform/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace tavorin {

namespace {

constexpr char kMark[] = "Obnovitvena kopija tavorina";
constexpr char kLineEnd[] = "\r\n";
const QString kPrefix = QStringLiteral("obnova-");

// The last line of `rest`, taken off it; nothing where `rest` ends in no whole line.
std::optional<QByteArrayView> TakeLastLine(QByteArrayView& rest) {
  if (!rest.endsWith(kLineEnd)) return std::nullopt;
  const QByteArrayView body = rest.chopped(2);
  const qsizetype end = body.lastIndexOf(kLineEnd);
  if (end < 0) return std::nullopt;
  rest = body.first(end + 2);
  return body.sliced(end + 2);
}

QString FailureMessage(const QString& path, const QString& why) {
  return QStringLiteral("Obnovitvene kopije »%1« ni mogoče shraniti: %2").arg(QDir::toNativeSeparators(path), why);
}

}  // namespace

Expected<QByteArray> RecoveryCopyBytes(const RecoveredChart& copy) {
  Expected<QByteArray> bytes = ChartFileBytes(copy.chart);
  if (!bytes) return bytes;
  // The name as UTF-8 with its line breaks escaped: a name may hold what code page 1250 lacks.
  return *bytes + kMark + kLineEnd + copy.fileName.toUtf8().toPercentEncoding() + kLineEnd +
         copy.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + kLineEnd;
}

std::optional<RecoveredChart> ReadRecoveryCopy(QByteArrayView bytes) {
  const auto written = TakeLastLine(bytes);
  const auto name = TakeLastLine(bytes);
  const auto mark = TakeLastLine(bytes);
  if (!written || !name || mark != QByteArrayView(kMark) || bytes.count(kLineEnd) != ChartFileLines)
    return std::nullopt;
  RecoveredChart copy;
  copy.written = QDateTime::fromString(QString::fromLatin1(*written), Qt::ISODateWithMs);
  copy.fileName = QString::fromUtf8(QByteArray::fromPercentEncoding(name->toByteArray()));
  if (!copy.written.isValid() || !ReadChartBytes(bytes, copy.chart)) return std::nullopt;
  return copy;
}

QString RecoveryQuestion(const RecoveredChart& copy) {
  const QString name =
      copy.fileName.isEmpty() ? QString::fromUtf16(UnnamedChartName) : QFileInfo(copy.fileName).fileName();
  return QStringLiteral("Najden je neshranjen tavorin »%1« z dne %2. Ga obnovim?")
      .arg(name, copy.written.toLocalTime().toString(QStringLiteral("d. M. yyyy 'ob' H.mm")));
}

QString RecoveryFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

RecoveryCopy::RecoveryCopy(ChartDocument& document, const QString& folder)
    : m_document(document),
      m_folder(folder),
      m_path(QDir(folder).filePath(kPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tvr"))) {
  // The folder is the user's own; the lock holds while this window runs.
  if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
  m_lock->setStaleLockTime(0);  // only a lock whose process has gone is stale
  m_lock->tryLock(0);

  m_timer.setSingleShot(true);
  m_timer.setInterval(RecoveryCopyDelayMilliseconds);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { WriteNow(); });
  const auto changed = [this] {
    if (m_document.Modified()) m_timer.start();
  };
  QObject::connect(&m_document, &ChartDocument::chartChanged, &m_timer, changed);
  QObject::connect(&m_document, &ChartDocument::fileNameChanged, &m_timer, changed);
  QObject::connect(&m_document, &ChartDocument::modifiedChanged, &m_timer, [this](bool modified) {
    if (modified) {
      m_timer.start();
    } else {
      m_timer.stop();
      Remove();  // saved
    }
  });
}

RecoveryCopy::~RecoveryCopy() {
  if (m_discarded || !m_document.Modified()) {
    Remove();
  } else {
    WriteNow();
  }
}

void RecoveryCopy::WriteNow() {
  m_timer.stop();
  if (m_discarded || !m_document.Modified()) {
    Remove();
    return;
  }
  QString failure;
  if (!m_lock->isLocked()) {
    failure = FailureMessage(m_path, QStringLiteral("mape ni mogoče uporabiti"));
  } else if (const Expected<QByteArray> bytes =
                 RecoveryCopyBytes({m_document.Chart(), m_document.FileName(), QDateTime::currentDateTime()});
             !bytes) {
    failure = FailureMessage(m_path, bytes.Reason());
  } else {
    // Made the user's alone before any of the chart is in it; a save keeps the mode.
    QFile file(m_path);
    if (!file.exists()) file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
    file.close();
    const platform::Result<std::filesystem::path> name = SystemPath(m_path);
    const platform::Result<> saved = name ? platform::WriteFileSafely(*name, AsBytes(*bytes))
                                          : platform::Result<>(platform::Failure{name.Reason()});
    if (!saved) failure = FailureMessage(m_path, ReasonText(saved.Reason()));
  }
  if (failure == m_lastFailure) return;
  m_lastFailure = failure;
  if (!failure.isEmpty() && m_shown) m_shown(failure);
}

void RecoveryCopy::Discard() {
  m_timer.stop();
  m_discarded = true;
  Remove();
}

void RecoveryCopy::Remove() {
  if (QFileInfo::exists(m_path)) QFile::remove(m_path);
}

void RecoveryCopy::OfferLeftCopies(ChartDialogs& dialogs, const std::function<void(const RecoveredChart&)>& open) {
  const QDir folder(m_folder);
  const QString ownLock = m_path + QStringLiteral(".lock");
  // The locks of windows that have gone with nothing unsaved go too.
  for (const QFileInfo& lockFile : folder.entryInfoList({kPrefix + QStringLiteral("*.tvr.lock")}, QDir::Files | QDir::Hidden)) {
    const QString copyPath = lockFile.filePath().chopped(5);
    if (lockFile.filePath() == ownLock || QFileInfo::exists(copyPath)) continue;
    QLockFile lock(lockFile.filePath());
    lock.setStaleLockTime(0);
    lock.tryLock(0);  // taken from a window that has gone, and let go at once with its file
  }
  for (const QFileInfo& entry : folder.entryInfoList({kPrefix + QStringLiteral("*.tvr")}, QDir::Files, QDir::Time)) {
    const QString path = entry.filePath();
    if (path == m_path) continue;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) continue;  // its window runs, or another start offers it now
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxChartFileBytes) continue;
    const std::optional<RecoveredChart> copy = ReadRecoveryCopy(file.readAll());
    file.close();
    if (!copy) continue;  // no copy of ours, or a damaged one: left as it is
    // Enter takes "Da"; Escape or the close box decide nothing, so the copy waits for the next start.
    const Answer answer = dialogs.Ask(RecoveryQuestion(*copy));
    if (answer == Answer::Cancel) return;
    if (answer == Answer::Yes) {
      open(*copy);
      WriteNow();  // this window's copy holds it before the old one goes
      QFile::remove(path);
      return;
    }
    QFile::remove(path);
  }
}

}  // namespace tavorin
