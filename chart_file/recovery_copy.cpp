// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_file/recovery_copy.h"

#include "base/system_path.h"
#include "chart_file/file_commands.h"
#include "chart_file/file_names.h"
#include "document/chart_document.h"
#include "platform/private_folder.h"
#include "platform/safe_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace tavorin {

namespace {

constexpr char kMark[] = "Obnovitvena kopija tavorina";
constexpr char kWindow[] = "okno ";
constexpr char kLineEnd[] = "\r\n";
const QString kPrefix = QStringLiteral("obnova-");
const QString kLockSuffix = QStringLiteral(".lock");

// The copies of the windows of this process: their pid is this one's while they run.
QSet<QString>& LiveCopies() {
  static QSet<QString> copies;
  return copies;
}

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
  return QStringLiteral("Obnovitvene kopije »%1« ni mogoče shraniti: %2")
      .arg(QDir::toNativeSeparators(path), why);
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

Expected<QByteArray> RecoveryCopyBytes(const RecoveredChart& copy) {
  Expected<QByteArray> bytes = ChartFileBytes(copy.chart);
  if (!bytes) return bytes;
  // The name as UTF-8 with its line breaks escaped: a name may hold what code page 1250 lacks.
  const QByteArray trailer = kMark + QByteArray(kLineEnd) + copy.fileName.toUtf8().toPercentEncoding() +
                             kLineEnd + copy.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() +
                             kLineEnd + kWindow + QByteArray::number(copy.process) + ' ' +
                             copy.machine.toUtf8().toPercentEncoding() + kLineEnd;
  if (trailer.size() > MaxRecoveryCopyTrailerBytes) return Error{QStringLiteral("ime datoteke je predolgo")};
  return *bytes + trailer;
}

std::optional<RecoveredChart> ReadRecoveryCopy(QByteArrayView bytes) {
  RecoveredChart copy;
  QByteArrayView rest = bytes;
  // The window's line: not in the copies of earlier versions.
  if (QByteArrayView before = rest; const auto window = TakeLastLine(before)) {
    if (window->startsWith(kWindow)) {
      const QByteArrayView fields = window->sliced(qstrlen(kWindow));
      const qsizetype blank = fields.indexOf(' ');
      bool number = false;
      copy.process = blank < 0 ? 0 : fields.first(blank).toLongLong(&number);
      if (!number) return std::nullopt;
      copy.machine =
          QString::fromUtf8(QByteArray::fromPercentEncoding(fields.sliced(blank + 1).toByteArray()));
      rest = before;
    }
  }
  const auto written = TakeLastLine(rest);
  const auto name = TakeLastLine(rest);
  const auto mark = TakeLastLine(rest);
  if (!written || !name || mark != QByteArrayView(kMark) || rest.count(kLineEnd) != ChartFileLines)
    return std::nullopt;
  copy.written = QDateTime::fromString(QString::fromLatin1(*written), Qt::ISODateWithMs);
  copy.fileName = QString::fromUtf8(QByteArray::fromPercentEncoding(name->toByteArray()));
  // Written by no window of ours: a save there would go where no one chose.
  if (copy.fileName.contains(QChar(u'\0')) ||
      (!copy.fileName.isEmpty() && !QDir::isAbsolutePath(copy.fileName)))
    return std::nullopt;
  if (!copy.written.isValid() || !ReadChartBytes(rest, copy.chart)) return std::nullopt;
  return copy;
}

QString RecoveryItem(const RecoveredChart& copy) {
  const QString name =
      copy.fileName.isEmpty() ? QString::fromUtf16(UnnamedChartName) : QFileInfo(copy.fileName).fileName();
  QString item = QStringLiteral("»%1« z dne %2")
                     .arg(name, copy.written.toLocalTime().toString(QStringLiteral("d. M. yyyy 'ob' H.mm")));
  if (!copy.machine.isEmpty() && copy.machine != QSysInfo::machineHostName())
    item += QStringLiteral(" z računalnika »%1«").arg(copy.machine);
  return item;
}

QString RecoveryQuestion(const RecoveredChart& copy) {
  return QStringLiteral("Najden je neshranjen tavorin %1. Ga obnovim?").arg(RecoveryItem(copy));
}

QString RecoveryListQuestion(qsizetype count) {
  const qsizetype hundred = count % 100;
  const QString found = hundred == 2 ? QStringLiteral("Najdena sta %1 neshranjena tavorina")
                        : hundred == 3 || hundred == 4
                            ? QStringLiteral("Najdeni so %1 neshranjeni tavorini")
                            : QStringLiteral("Najdenih je %1 neshranjenih tavorinov");
  return found.arg(count) + QStringLiteral(". Katerega obnovim? (»Ne« jih zavrže vse.)");
}

QString RecoveryFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

RecoveryCopy::RecoveryCopy(ChartDocument& document, const QString& folder, Times times)
    : m_document(document),
      m_folder(folder),
      m_path(QDir(folder).filePath(kPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                   QStringLiteral(".tvr"))),
      m_times(times) {
  LiveCopies().insert(m_path);
  // The folder is the user's alone: a copy in it is none that another user planted.
  const platform::Result<std::filesystem::path> name = SystemPath(folder);
  const platform::Result<> made =
      name ? platform::MakePrivateFolder(*name) : platform::Result<>(platform::Failure{name.Reason()});
  if (!made) {
    m_folderFailure = FailureMessage(
        m_path,
        QStringLiteral("mape »%1« ni mogoče uporabiti: %2").arg(Native(folder), ReasonText(made.Reason())));
  } else {
    m_lock = std::make_unique<QLockFile>(m_path + kLockSuffix);
    m_lock->setStaleLockTime(0);  // only a lock whose process has gone is stale
    m_lock->tryLock(0);
  }

  m_timer.setSingleShot(true);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { WriteNow(); });
  QObject::connect(&m_document, &ChartDocument::chartChanged, &m_timer, [this] { Changed(); });
  QObject::connect(&m_document, &ChartDocument::fileNameChanged, &m_timer, [this] { Changed(); });
  QObject::connect(&m_document, &ChartDocument::modifiedChanged, &m_timer, [this](bool modified) {
    if (modified) {
      Changed();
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
  LiveCopies().remove(m_path);
}

// The wait runs from the first change it holds: later ones do not put the copy off. The first
// copy comes soon; while the changes go on, a new one every m_times.every.
void RecoveryCopy::Changed() {
  if (!m_document.Modified() || m_timer.isActive()) return;
  const qint64 delay = m_sinceWritten.isValid()
                           ? std::max<qint64>(0, m_times.every - m_sinceWritten.elapsed())
                           : m_times.first;
  m_timer.start(static_cast<int>(delay));
}

bool RecoveryCopy::WriteNow() {
  m_timer.stop();
  if (m_discarded || !m_document.Modified()) {
    Remove();
    return true;
  }
  const QString failure = Write();
  m_sinceWritten.start();
  // This window's copy holds the chart brought back: the old one may go.
  if (failure.isEmpty()) RemoveAdopted();
  Tell(failure);
  return failure.isEmpty();
}

QString RecoveryCopy::Write() const {
  if (!m_folderFailure.isEmpty()) return m_folderFailure;
  if (!m_lock->isLocked()) return FailureMessage(m_path, QStringLiteral("mape ni mogoče uporabiti"));
  const QString& fileName = m_document.FileName();
  const Expected<QByteArray> bytes = RecoveryCopyBytes(
      {m_document.Chart(), fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath(),
       QDateTime::currentDateTime(), QSysInfo::machineHostName(), QCoreApplication::applicationPid()});
  if (!bytes) return FailureMessage(m_path, bytes.Reason());
  // Private by its folder, which is the user's alone.
  const platform::Result<std::filesystem::path> name = SystemPath(m_path);
  if (!name) return FailureMessage(m_path, ReasonText(name.Reason()));
  if (const platform::Result<> saved = platform::WriteFileSafely(*name, AsBytes(*bytes)); !saved)
    return FailureMessage(m_path, ReasonText(saved.Reason()));
  return {};
}

void RecoveryCopy::Tell(const QString& failure) {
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
  m_sinceWritten.invalidate();
  if (QFileInfo::exists(m_path)) QFile::remove(m_path);
  RemoveAdopted();
}

void RecoveryCopy::RemoveAdopted() {
  if (m_adopted.isEmpty()) return;
  QFile::remove(m_adopted);
  // Another machine's lock was never this window's to let go.
  if (!m_adoptedLock) QFile::remove(m_adopted + kLockSuffix);
  m_adoptedLock.reset();
  m_adopted.clear();
}

void RecoveryCopy::OfferLeftCopies(ChartDialogs& dialogs,
                                   const std::function<void(const RecoveredChart&)>& open) {
  if (!m_folderFailure.isEmpty()) {
    Tell(m_folderFailure);
    return;
  }
  const auto note = [this](const QString& message) {
    if (m_shown) m_shown(message);
  };
  const QDir folder(m_folder);
  const QString ownLock = m_path + kLockSuffix;
  const QString machine = QSysInfo::machineHostName();
  // The locks of windows that have gone with nothing unsaved go too.
  for (const QFileInfo& lockFile :
       folder.entryInfoList({kPrefix + QStringLiteral("*.tvr.lock")}, QDir::Files | QDir::Hidden)) {
    const QString copyPath = lockFile.filePath().chopped(kLockSuffix.size());
    if (lockFile.filePath() == ownLock || QFileInfo::exists(copyPath) || QFileInfo(copyPath).isSymLink())
      continue;
    QLockFile lock(lockFile.filePath());
    lock.setStaleLockTime(0);
    lock.tryLock(0);  // taken from a window that has gone, and let go at once with its file
  }

  struct Left {
    QString path;
    RecoveredChart copy;
    std::unique_ptr<QLockFile> lock;  // none for another machine's
  };
  std::vector<Left> offered;
  const QFileInfoList entries = folder.entryInfoList({kPrefix + QStringLiteral("*.tvr")},
                                                     QDir::Files | QDir::System | QDir::Hidden, QDir::Time);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.filePath();
    if (path == m_path) continue;
    const bool hadLock = QFileInfo::exists(path + kLockSuffix);
    auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
    lock->setStaleLockTime(0);
    QString otherMachine;
    if (!lock->tryLock(0)) {
      qint64 pid = 0;
      QString host;
      QString application;
      // Its window runs here, or another start offers it now; or it ran on another machine.
      if (!lock->getLockInfo(&pid, &host, &application) || host.isEmpty() || host == machine) continue;
      otherMachine = host;
      lock.reset();
    }
    const platform::Result<std::filesystem::path> name = SystemPath(path);
    const platform::Result<std::vector<std::byte>> bytes =
        name ? platform::ReadPrivateFile(*name, MaxRecoveryCopyBytes)
             : platform::Result<std::vector<std::byte>>(platform::Failure{name.Reason()});
    const auto removed = [&](const QString& why) {
      QFile::remove(path);
      note(QStringLiteral("Obnovitvena kopija »%1« je odstranjena: %2.").arg(Native(path), why));
    };
    if (!bytes) {
      const QString why = ReasonText(bytes.Reason());
      // The user's own that cannot be read (or is larger than any copy) goes; what the user may
      // not trust stays where it is.
      if (lock && name && platform::TrustPrivateFile(*name)) {
        removed(QStringLiteral("ni je mogoče prebrati (%1)").arg(why));
      } else {
        note(QStringLiteral("Obnovitvena kopija »%1« ni ponujena: %2").arg(Native(path), why));
      }
      continue;
    }
    std::optional<RecoveredChart> copy = ReadRecoveryCopy(
        QByteArrayView(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())));
    if (!copy) {
      // Empty where its window was killed while writing it first; nothing to bring back.
      if (lock) removed(QStringLiteral("bila je prazna ali poškodovana"));
      continue;
    }
    if (!hadLock && copy->machine == machine && copy->process > 0 &&
        (copy->process == QCoreApplication::applicationPid() ? LiveCopies().contains(path)
                                                             : platform::ProcessRuns(copy->process)))
      continue;  // its lock has gone, its window runs
    if (!otherMachine.isEmpty()) copy->machine = otherMachine;
    offered.push_back({path, std::move(*copy), std::move(lock)});
  }
  if (offered.empty()) return;

  Choice choice;
  if (offered.size() == 1) {
    // Enter takes "Da"; Escape or the close box decide nothing, so the copy waits for the next start.
    choice.answer = dialogs.Ask(RecoveryQuestion(offered.front().copy));
  } else {
    QStringList items;
    for (const Left& left : offered) items << RecoveryItem(left.copy);
    choice = dialogs.Choose(RecoveryListQuestion(static_cast<qsizetype>(offered.size())), items);
  }
  const auto removeCopy = [](Left& left) {
    QFile::remove(left.path);
    if (!left.lock) QFile::remove(left.path + kLockSuffix);
  };
  switch (choice.answer) {
    case Answer::Cancel:
      return;
    case Answer::No:
      for (Left& left : offered) removeCopy(left);
      return;
    case Answer::Yes:
      break;
  }
  Left& chosen = offered.at(
      static_cast<std::size_t>(std::clamp<int>(choice.chosen, 0, static_cast<int>(offered.size()) - 1)));
  open(chosen.copy);
  // The old copy goes once this window's own holds the chart; until then it is kept, and locked.
  m_adopted = chosen.path;
  m_adoptedLock = std::move(chosen.lock);
  WriteNow();
}

}  // namespace tavorin
