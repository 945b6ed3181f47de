// SPDX-License-Identifier: GPL-3.0-or-later
// Saving keeps a file what it was, and refuses what it must not change.

#include "chart_file/chart_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <cstring>
#include <optional>
#include <tuple>

namespace tavorin {
namespace {

// Ids without accounts: only their numbers matter to the files.
constexpr uid_t kTeacher = 4242;
// The test uses this as the class group: each folder in the keep cases gets it, and each child
// save that switches users gets it as its one other group.
constexpr gid_t kClass = 4343;
// The test uses this as the pupil's user id in the cases that save as a pupil.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Tests that chown files or switch users skip unless the effective user is root.
bool IsRoot() { return geteuid() == 0; }

ChartState ChartCaptioned(const char* caption) {
  // Charts built here differ only in caption, so comparing bytes shows which save a file holds.
  ChartState chart = ChartWith({u"-1,1", u"0,4"}, {u"88"});
  chart.caption = QString::fromLatin1(caption);
  return chart;
}

// The content a save should leave on disk for this chart, to compare with what the file holds.
QByteArray BytesOf(const ChartState& chart) { return *ChartFileBytes(chart); }

// lstat describes a symlink itself rather than its target, which lets the node tests check that a
// link stays a link.
struct stat StatusOf(const QString& path) {
  struct stat status {};
  EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0) << path;
  return status;
}

// saved comes from the child's exit status, and error is the message it sent back through the
// pipe.
struct SaveOutcome {
  bool saved = false;
  QString error;
};

// The save in a child process, as `saver` (with the class as its one other group) where
// given, else as the test's own user.
SaveOutcome SaveInChild(const QString& path, const ChartState& chart, std::optional<uid_t> saver = {}) {
  // The child's QString is gone after _exit, so its error text comes back through this pipe.
  int pipeEnds[2];
  EXPECT_EQ(pipe(pipeEnds), 0);
  const int status = InChild([&] {
    close(pipeEnds[0]);
    const gid_t groups[] = {kClass};
    // Groups and gid go first: once setuid drops root, the process may no longer change them. Exit
    // 3 means the switch failed.
    if (saver && (setgroups(1, groups) != 0 || setgid(kNoGroup) != 0 || setuid(*saver) != 0)) _exit(3);
    QString error;
    const bool saved = (error = SaveChartFile(path, chart).Reason()).isEmpty();
    const QByteArray message = error.toUtf8();
    // Exit 4 means the message could not be sent, which the parent's status check reports.
    if (write(pipeEnds[1], message.constData(), static_cast<size_t>(message.size())) < 0) _exit(4);
    _exit(saved ? 0 : 1);
  });
  // The parent closes its own write end so that read meets end of file instead of waiting on it.
  close(pipeEnds[1]);
  QByteArray message;
  char buffer[4096];
  // Reads until end of file (0) or an error (-1), appending every chunk.
  for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, count);
  close(pipeEnds[0]);
  // Only 0 and 1 are save results; 3, 4 or a signal mean the child never got to report one.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the child could not save: " << status;
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, QString::fromUtf8(message)};
}

// ---- what saving keeps ---------------------------------------------------------------

struct KeepCase {
  const char* name;
  uid_t owner;
  gid_t group;
  mode_t mode;
  // Together with folderMode, this decides whether the saver could make a new file in the folder.
  uid_t folderOwner;  // the folder's group is the class
  mode_t folderMode;
  bool secondName;             // a hard link beside it
  // With none, the save runs as the test's own user, who is root because the test skips otherwise.
  std::optional<uid_t> saver;  // none: root
  friend void PrintTo(const KeepCase& c, std::ostream* out) { *out << c.name; }
};

class Keeping : public ::testing::TestWithParam<KeepCase> {
 protected:
  QTemporaryDir m_dir;
};

TEST_P(Keeping, OwnerGroupModeAndLinks) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to hand files to other users";
  const KeepCase& c = GetParam();
  // Lets a switched user pass through the temporary folder to reach the class folder inside.
  ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
  const QString folder = m_dir.filePath(QStringLiteral("razred"));
  const QString path = folder + QStringLiteral("/naloga.tvr");
  const QString otherName = folder + QStringLiteral("/kopija.tvr");
  ASSERT_TRUE(QDir().mkpath(folder));
  WriteTestFile(path, BytesOf(ChartCaptioned("Stara")));
  // The link is made before chown and chmod; both names share one inode, so they get the same
  // owner and mode.
  if (c.secondName) {
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);
  }
  ASSERT_EQ(chown(QFile::encodeName(path).constData(), c.owner, c.group), 0);
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.mode), 0);
  ASSERT_EQ(chown(QFile::encodeName(folder).constData(), c.folderOwner, kClass), 0);
  ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
  // Taken after setup, so any extra entry after the save is a leftover of the save.
  const QStringList entriesBefore = FolderEntries(folder);

  const ChartState chart = ChartCaptioned("Nova");
  const SaveOutcome outcome = SaveInChild(path, chart, c.saver);
  ASSERT_TRUE(outcome.saved) << outcome.error;

  const struct stat status = StatusOf(path);
  EXPECT_EQ(status.st_uid, c.owner);
  EXPECT_EQ(status.st_gid, c.group);
  // Masking with 07777 keeps the permission, setgid and sticky bits and drops the file type.
  EXPECT_EQ(status.st_mode & 07777, c.mode);
  // A count of 2 shows the save wrote the shared inode rather than putting a new file under one
  // name.
  EXPECT_EQ(status.st_nlink, c.secondName ? 2u : 1u);
  EXPECT_EQ(ReadTestFile(path), BytesOf(chart));
  if (c.secondName) {
    EXPECT_EQ(ReadTestFile(otherName), BytesOf(chart)) << "the other name kept the old chart";
  }
  EXPECT_EQ(FolderEntries(folder), entriesBefore) << "a temporary file or a copy was left";
}

// 02775 makes new files take the class group, yet the pupil cannot own them as the teacher; under
// 0755 the pupil cannot make a file at all; 01777 lets anyone make one.
INSTANTIATE_TEST_SUITE_P(
    Files, Keeping,
    ::testing::Values(
        // A pupil saves the teacher's file in the class folder: no new file could be the
        // teacher's, so it is written in place.
        KeepCase{"PupilInTheClassFolder", kTeacher, kClass, 0664, kTeacher, 02775, false, kNobody},
        KeepCase{"PupilWhereNoFileCanBeMade", kTeacher, kClass, 0664, kTeacher, 0755, false, kNobody},
        // The pupil's own file of the class group: a new file can be just that.
        KeepCase{"PupilsOwnFileOfTheClassGroup", kNobody, kClass, 0660, kTeacher, 01777, false, kNobody},
        KeepCase{"RootSavesAPupilsFile", kNobody, kClass, 0640, kTeacher, 0755, false, std::nullopt},
        KeepCase{"AnUnusualMode", kTeacher, kClass, 0604, kTeacher, 0755, false, std::nullopt},
        KeepCase{"HardLinksStayOneFile", kTeacher, kClass, 0664, kTeacher, 0775, true, std::nullopt},
        KeepCase{"HardLinksSavedByThePupil", kTeacher, kClass, 0664, kTeacher, 0775, true, kNobody}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongNames, AFileWithANameAsLongAsANameMayBeIsSavedNewAndAgain) {
  // 255 bytes: 124 letters with a caron, two bytes each, and "abc.tvr"; the temporary file
  // beside it needs a name of its own that fits too.
  QTemporaryDir dir;
  QString base;
  for (int i = 0; i < 124; ++i) base += i % 2 ? QStringLiteral("č") : QStringLiteral("š");
  const QString path = dir.filePath(base + QStringLiteral("abc.tvr"));
  // 248 bytes of letters plus 7 gives 255, the usual limit for one name on Linux file systems,
  // assuming a UTF-8 locale.
  ASSERT_EQ(QFile::encodeName(QFileInfo(path).fileName()).size(), 255);
  // The first pass creates the file and the second replaces an existing one.
  for (const char* caption : {"Prva", "Druga"}) {
    QString error;
    EXPECT_TRUE((error = SaveChartFile(path, ChartCaptioned(caption)).Reason()).isEmpty())
        << caption << ": " << error.toStdString();
    EXPECT_EQ(ReadTestFile(path), BytesOf(ChartCaptioned(caption)));
  }
  // Hidden is included so that a dot-named temporary file would be counted as well.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary file was left";
}

TEST(KeepingAccessList, AFileSharedThroughOneKeepsIt) {
  // A teacher shares a chart with one more user through the file's access list (in the
  // kernel's form: version 2, then tag, permissions and id of each entry).
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("naloga.tvr"));
  WriteTestFile(path, BytesOf(ChartCaptioned("Stara")));
  const QByteArray name = QFile::encodeName(path);
  QByteArray list;
  // Appends value little-endian in the given number of bytes.
  const auto add = [&list](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) list.append(char((value >> (8 * i)) & 0xff));
  };
  // The list header: version 2 in 4 bytes, then 8 bytes for each entry.
  add(2, 4);
  // The tags are owner, named user, owning group, mask and others, with rw as 6 and r as 4; ~0u is
  // the id of entries that name no one.
  for (const auto& [tag, permissions, id] :
       {std::tuple{0x01u, 6u, ~0u}, std::tuple{0x02u, 6u, unsigned(kTeacher)}, std::tuple{0x04u, 4u, ~0u},
        std::tuple{0x10u, 6u, ~0u}, std::tuple{0x20u, 4u, ~0u}}) {
    add(tag, 2);
    add(permissions, 2);
    add(id, 4);
  }
  if (setxattr(name.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0) != 0)
    GTEST_SKIP() << "the test folder's file system keeps no access lists: " << std::strerror(errno);
  const auto listOf = [&name] {
    char buffer[256];
    const ssize_t size = getxattr(name.constData(), "system.posix_acl_access", buffer, sizeof buffer);
    // An empty array stands for no list or a failed read.
    return size < 0 ? QByteArray() : QByteArray(buffer, size);
  };
  const QByteArray before = listOf();
  const mode_t modeBefore = StatusOf(path).st_mode & 07777;

  QString error;
  ASSERT_TRUE((error = SaveChartFile(path, ChartCaptioned("Nova")).Reason()).isEmpty())
      << error.toStdString();
  EXPECT_EQ(listOf(), before) << "the other user lost the access the list gave";
  // With an access list the mode's group bits follow the mask entry, so the mode must stay as
  // well.
  EXPECT_EQ(StatusOf(path).st_mode & 07777, modeBefore);
  EXPECT_EQ(ReadTestFile(path), BytesOf(ChartCaptioned("Nova")));
}

// ---- what saving refuses -------------------------------------------------------------

class Refusing : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  QString m_path = m_dir.filePath(QStringLiteral("naloga.tvr"));
  QByteArray m_old = BytesOf(ChartCaptioned("Stara"));

  // A refusal must name the file and carry the expected reason text.
  void ExpectRefused(const SaveOutcome& outcome, const char* reason) const {
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("naloga.tvr"))) << outcome.error;
    EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(reason))) << outcome.error;
  }
};

// Runs as the test's own user, possibly root, who may write a 0444 file anyway; the test then
// passes only if the save itself refuses it.
TEST_F(Refusing, AReadOnlyFileAlsoForRoot) {
  WriteTestFile(m_path, m_old);
  ASSERT_EQ(chmod(QFile::encodeName(m_path).constData(), 0444), 0);
  ExpectRefused(SaveInChild(m_path, ChartCaptioned("Nova")), "samo za branje");
  EXPECT_EQ(ReadTestFile(m_path), m_old);
  EXPECT_EQ(StatusOf(m_path).st_mode & 07777, 0444u);
}

TEST_F(Refusing, AFileThePupilMayNotWrite) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to switch users";
  // Anyone may create files in the folder, so a new file could take this one's place; the save
  // must still refuse.
  ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
  WriteTestFile(m_path, m_old);
  ASSERT_EQ(chown(QFile::encodeName(m_path).constData(), kTeacher, kClass), 0);
  ASSERT_EQ(chmod(QFile::encodeName(m_path).constData(), 0644), 0);
  ExpectRefused(SaveInChild(m_path, ChartCaptioned("Nova"), kNobody), "samo za branje");
  EXPECT_EQ(ReadTestFile(m_path), m_old);
  // An unchanged owner shows the teacher's file was not swapped for one the pupil made.
  EXPECT_EQ(StatusOf(m_path).st_uid, kTeacher);
}

struct NodeCase {
  const char* name;
  mode_t kind;
  const char* reason;
  friend void PrintTo(const NodeCase& c, std::ostream* out) { *out << c.name; }
};

class NotARegularFile : public Refusing, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NotARegularFile, IsRefusedAndStaysWhatItWas) {
  const NodeCase& c = GetParam();
  const QByteArray name = QFile::encodeName(m_path);
  int made = -1;
  if (c.kind == S_IFDIR) made = mkdir(name.constData(), 0755);
  if (c.kind == S_IFIFO) made = mkfifo(name.constData(), 0644);
  // Making a device node usually needs privilege, so it may fail and skip below.
  if (c.kind == S_IFCHR) made = mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3));  // like /dev/null
  // made stays -1 for a kind none of the branches above handles, which also skips.
  if (made != 0) GTEST_SKIP() << "cannot make a " << c.name << " here: " << std::strerror(errno);
  ExpectRefused(SaveInChild(m_path, ChartCaptioned("Nova")), c.reason);
  EXPECT_EQ(StatusOf(m_path).st_mode & S_IFMT, c.kind);
  // Also through a symlink to it.
  const QString link = m_dir.filePath(QStringLiteral("povezava.tvr"));
  // QFile::link makes a symbolic link, so this save goes through it to the node.
  ASSERT_TRUE(QFile::link(m_path, link));
  const SaveOutcome throughLink = SaveInChild(link, ChartCaptioned("Nova"));
  EXPECT_FALSE(throughLink.saved);
  EXPECT_TRUE(throughLink.error.contains(QString::fromUtf8(c.reason))) << throughLink.error;
  EXPECT_EQ(StatusOf(m_path).st_mode & S_IFMT, c.kind);
  // The link is still a symlink, not a regular file left in its place.
  EXPECT_EQ(StatusOf(link).st_mode & S_IFMT, static_cast<mode_t>(S_IFLNK));
}

// The reasons are the words the save's messages use for a folder, a fifo and a device.
INSTANTIATE_TEST_SUITE_P(Nodes, NotARegularFile,
                         ::testing::Values(NodeCase{"Folder", S_IFDIR, "mapa"},
                                           NodeCase{"Fifo", S_IFIFO, "cev"},
                                           NodeCase{"DeviceNode", S_IFCHR, "naprava"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorin
