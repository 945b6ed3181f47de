// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's services as the rest of the program sees them: standard types in,
// reasons in Slovenian out. Built without Qt, so that it runs for every system.

#include "platform/file_status.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/safe_save.h"
#include "platform/stop_requests.h"
#include "platform/system.h"
#include "platform/system_error.h"
#include "platform/terminal.h"
#include "platform/test_hooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <clocale>
#include <csignal>
#endif

namespace tavorin::platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::byte> BytesOf(const std::string& text) {
  std::vector<std::byte> bytes(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<std::byte>(text[i]);
  return bytes;
}

std::string Content(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  ASSERT_TRUE(file.good()) << path;
}

// UTF-8 on every system.
std::string NameOf(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return {name.begin(), name.end()};
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(NameOf(entry.path()));
  std::sort(names.begin(), names.end());
  return names;
}

// Set in a child process that runs one test again (see InChild): the folder it works in.
constexpr char kChildFolder[] = "TAVORIN_TEST_CHILD_FOLDER";
bool InChildRun() { return std::getenv(kChildFolder) != nullptr; }

// A fresh folder of the test's own, removed at the end.
class Folder : public ::testing::Test {
 protected:
  fs::path m_dir;
  void SetUp() override {
    if (const char* folder = std::getenv(kChildFolder)) {
      m_dir = folder;
      return;
    }
    std::random_device random;
    m_dir = fs::temp_directory_path() / ("tavorin-platform-" + std::to_string(random()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
#ifdef _WIN32
    // A read-only file cannot be removed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_dir, ignored))
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ignored);
#endif
    fs::remove_all(m_dir, ignored);
  }
};

// ---- reasons -------------------------------------------------------------------------

struct ErrnoCase {
  const char* name;
  int code;
  const char* reason;
};

class SystemReason : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(SystemReason, IsSaidInSlovenian) { EXPECT_EQ(ErrorReason(GetParam().code), GetParam().reason); }

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Errors, SystemReason,
    ::testing::Values(ErrnoCase{"Missing", ERROR_FILE_NOT_FOUND, "datoteke ali mape na tej poti ni"},
                      ErrnoCase{"NoSuchFolder", ERROR_PATH_NOT_FOUND, "datoteke ali mape na tej poti ni"},
                      ErrnoCase{"NoSuchDrive", ERROR_INVALID_DRIVE, "datoteke ali mape na tej poti ni"},
                      ErrnoCase{"NotAllowed", ERROR_ACCESS_DENIED, "za to ni dovoljenja"},
                      ErrnoCase{"HeldOpen", ERROR_SHARING_VIOLATION, "datoteko ima odprto drug program"},
                      ErrnoCase{"Locked", ERROR_LOCK_VIOLATION, "datoteko ima odprto drug program"},
                      ErrnoCase{"DiskFull", ERROR_DISK_FULL, "disk je poln"},
                      ErrnoCase{"HandleDiskFull", ERROR_HANDLE_DISK_FULL, "disk je poln"},
                      ErrnoCase{"QuotaUsed", 1295,  // ERROR_DISK_QUOTA_EXCEEDED, which MinGW lacks
                                "prostor, ki ti je dodeljen na disku, je porabljen"},
                      ErrnoCase{"ReadOnly", ERROR_WRITE_PROTECT, "disk je samo za branje"},
                      ErrnoCase{"NameTooLong", ERROR_FILENAME_EXCED_RANGE, "ime je predolgo"},
                      ErrnoCase{"BadName", ERROR_INVALID_NAME, "ime ni veljavno"},
                      ErrnoCase{"TooLarge", ERROR_FILE_TOO_LARGE, "datoteka je prevelika"},
                      ErrnoCase{"TooManyOpen", ERROR_TOO_MANY_OPEN_FILES, "odprtih je preveč datotek"},
                      ErrnoCase{"NotReady", ERROR_NOT_READY, "disk ni pripravljen (je izvlečen?)"},
                      ErrnoCase{"NetworkGone", ERROR_NETNAME_DELETED, "omrežna mapa ni več dosegljiva"},
                      ErrnoCase{"DiskFault", ERROR_CRC, "disk se ne odziva (napaka pri branju ali pisanju)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemReason, WithoutWordsOfOursIsTheSystems) {
  EXPECT_EQ(ErrorReason(ERROR_INVALID_FUNCTION).rfind("sistem pravi: ", 0), 0u)
      << ErrorReason(ERROR_INVALID_FUNCTION);
}
#else
INSTANTIATE_TEST_SUITE_P(
    Errors, SystemReason,
    ::testing::Values(ErrnoCase{"Missing", ENOENT, "datoteke ali mape na tej poti ni"},
                      ErrnoCase{"PartOfThePathNoFolder", ENOTDIR, "datoteke ali mape na tej poti ni"},
                      ErrnoCase{"NotAllowed", EACCES, "za to ni dovoljenja"},
                      ErrnoCase{"NotPermitted", EPERM, "za to ni dovoljenja"},
                      ErrnoCase{"DiskFull", ENOSPC, "disk je poln"},
                      ErrnoCase{"QuotaUsed", EDQUOT, "prostor, ki ti je dodeljen na disku, je porabljen"},
                      ErrnoCase{"ReadOnly", EROFS, "disk je samo za branje"},
                      ErrnoCase{"AFolder", EISDIR, "to je mapa, ne datoteka"},
                      ErrnoCase{"NameTooLong", ENAMETOOLONG, "ime je predolgo"},
                      ErrnoCase{"TooLarge", EFBIG, "datoteka je prevelika"},
                      ErrnoCase{"TooManyOpen", EMFILE, "odprtih je preveč datotek"},
                      ErrnoCase{"DiskFault", EIO, "disk se ne odziva (napaka pri branju ali pisanju)"},
                      ErrnoCase{"ALinkNotFollowed", ELOOP,
                                "na poti je povezava, ki ji program ne sledi, ali preveč povezav"},
                      ErrnoCase{"Busy", EBUSY, "datoteko ali napravo ima v rabi sistem ali drug program"},
                      ErrnoCase{"NetworkFolderGone", ESTALE, "omrežna mapa ni več dosegljiva"}),
    [](const auto& info) { return std::string(info.param.name); });

// Never in English: the number alone.
TEST(SystemReason, WithoutWordsOfOursIsItsNumber) {
  EXPECT_EQ(ErrorReason(EDOM), "sistem pravi: napaka " + std::to_string(EDOM));
}
#endif

// ---- saving --------------------------------------------------------------------------

using SafeSave = Folder;

TEST_F(SafeSave, WritesANewFileAndReplacesAnOldOneLeavingNothingBeside) {
  const fs::path path = m_dir / "Ljubljana.tvr";
  ASSERT_TRUE(WriteFileSafely(path, BytesOf("prvi\r\n")));
  EXPECT_EQ(Content(path), "prvi\r\n");
  ASSERT_TRUE(WriteFileSafely(path, BytesOf("drugi")));
  EXPECT_EQ(Content(path), "drugi");
  EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"Ljubljana.tvr"});
}

struct RefusalCase {
  const char* name;
  fs::path (*make)(const fs::path& dir);
  const char* reason;
};

class SaveRefusal : public Folder, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveRefusal, SaysWhyAndLeavesTheFolderAsItWas) {
  const fs::path path = GetParam().make(m_dir);
  const std::vector<std::string> before = Entries(m_dir);
  const Result<> saved = WriteFileSafely(path, BytesOf("x"));
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.Reason(), GetParam().reason);
  EXPECT_EQ(Entries(m_dir), before);
}

const RefusalCase kRefusals[] = {
    {"NoSuchFolder", [](const fs::path& dir) { return dir / "ni" / "a.tvr"; },
     "datoteke ali mape na tej poti ni"},
    {"AFolder",
     [](const fs::path& dir) {
       fs::create_directory(dir / "mapa");
       return dir / "mapa";
     },
     "to je mapa, ne datoteka"},
    {"ANameTooLong", [](const fs::path& dir) { return dir / (std::string(300, 'a') + ".tvr"); },
     "ime je predolgo"},
    {"AReadOnlyFile",
     [](const fs::path& dir) {
       Write(dir / "a.tvr", "staro");
       fs::permissions(dir / "a.tvr", fs::perms::owner_read);
       return dir / "a.tvr";
     },
     "datoteka je samo za branje"},
#ifdef _WIN32
    // Set as Explorer sets it; Wine run as root opens such a file for writing all the same.
    {"TheReadOnlyAttribute",
     [](const fs::path& dir) {
       Write(dir / "a.tvr", "staro");
       SetFileAttributesW((dir / "a.tvr").c_str(), FILE_ATTRIBUTE_READONLY);
       return dir / "a.tvr";
     },
     "datoteka je samo za branje"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeSave, AFileWithTwoNamesIsWrittenInPlaceSoBothNamesShowIt) {
  const fs::path path = m_dir / "naloga.tvr", other = m_dir / "kopija.tvr";
  Write(path, "staro");
  fs::create_hard_link(path, other);
  ASSERT_TRUE(WriteFileSafely(path, BytesOf("novo")));
  EXPECT_EQ(Content(other), "novo");
  EXPECT_EQ(Entries(m_dir), (std::vector<std::string>{"kopija.tvr", "naloga.tvr"}));
}

struct MeanwhileCase {
  const char* name;
  void (*make)(const fs::path& path);  // the file that takes the name while the save names its own
  const char* reason;                  // "" where the save is to succeed
  const char* content;                 // at the path afterwards
  std::vector<std::string> entries;
};

class FileCameMeanwhile : public Folder, public ::testing::WithParamInterface<MeanwhileCase> {};

// A file that takes a new file's name while the save is under way is saved as an old file
// is, with its guarantees, never replaced unseen.
TEST_P(FileCameMeanwhile, IsSavedAsAnOldFileIs) {
  const fs::path path = m_dir / "nova.tvr";
  testing::SaveFaults faults;
  faults.named = [&] { GetParam().make(path); };
  testing::SetSaveFaults(&faults);
  const Result<> saved = WriteFileSafely(path, BytesOf("nova"));
  testing::SetSaveFaults(nullptr);
  EXPECT_EQ(saved.Reason(), GetParam().reason);
  EXPECT_EQ(Content(path), GetParam().content);
  EXPECT_EQ(Entries(m_dir), GetParam().entries);
  // Every name of it shows what the save left.
  if (fs::exists(m_dir / "druga.tvr")) {
    EXPECT_EQ(Content(m_dir / "druga.tvr"), GetParam().content);
  }
}

const MeanwhileCase kMeanwhile[] = {
    {"AReadOnlyFile",
     [](const fs::path& path) {
       Write(path, "prišla");
       fs::permissions(path, fs::perms::owner_read);
     },
     "datoteka je samo za branje",
     "prišla",
     {"nova.tvr"}},
    {"AFileWithTwoNames",
     [](const fs::path& path) {
       Write(path.parent_path() / "druga.tvr", "prišla");
       fs::create_hard_link(path.parent_path() / "druga.tvr", path);
     },
     "",
     "nova",
     {"druga.tvr", "nova.tvr"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileCameMeanwhile, ::testing::ValuesIn(kMeanwhile),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Whether a name in UTF-8 holds only whole characters.
bool WholeCharacters(const std::string& name) {
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > name.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

class LongName : public Folder, public ::testing::WithParamInterface<const char*> {};

// The temporary beside a file whose name is near the longest a name may be is named after
// it cut short, and never inside a character. (Not under Wine, whose names on the disk are
// UTF-8, counted in bytes, though Windows counts UTF-16 units.)
TEST_P(LongName, ItsTemporaryHoldsWholeCharacters) {
  const std::string character = GetParam();
  std::string name;
  while (name.size() + character.size() + 4 <= 255) name += character;
  name += ".tvr";
  std::vector<std::string> seen;
  testing::SaveFaults faults;
  faults.named = [&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
      seen.push_back(entry.path().filename());
  };
  testing::SetSaveFaults(&faults);
  const Result<> saved = WriteFileSafely(m_dir / name, BytesOf("x"));
  testing::SetSaveFaults(nullptr);
  ASSERT_TRUE(saved) << saved.Reason();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen.front(), name);
  EXPECT_TRUE(WholeCharacters(seen.front())) << seen.front();
  EXPECT_EQ(Entries(m_dir), std::vector<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(Cases, LongName, ::testing::Values("č", "€", "😀"), [](const auto& info) {
  return "OfCharacter" + std::to_string(std::strlen(info.param)) + "Bytes";
});
#endif

TEST_F(SafeSave, GatheredFilesTakeTheirNamesOnlyAtTheEnd) {
  const fs::path first = m_dir / "a.png", second = m_dir / "b.png", existing = m_dir / "c.png";
  Write(existing, "staro");
  GatheredWrites gathered;
  ASSERT_TRUE(gathered.Write(first, BytesOf("A")));
  ASSERT_TRUE(gathered.Write(second, BytesOf("B")));
  ASSERT_TRUE(gathered.Write(existing, BytesOf("C")));  // an old file is written at once
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(Content(existing), "C");
  EXPECT_TRUE(gathered.Finish().empty());
  EXPECT_EQ(Content(first), "A");
  EXPECT_EQ(Content(second), "B");
  EXPECT_EQ(Entries(m_dir), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
}

TEST_F(SafeSave, AGatheredFileOverOneThatCameMeanwhileIsWrittenSafely) {
  const fs::path path = m_dir / "a.png";
  GatheredWrites gathered;
  ASSERT_TRUE(gathered.Write(path, BytesOf("nova")));
  Write(path, "prisla medtem");
  EXPECT_TRUE(gathered.Finish().empty());
  EXPECT_EQ(Content(path), "nova");
  EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"a.png"});
}

TEST_F(SafeSave, GatheredFilesNotFinishedLeaveNothing) {
  {
    GatheredWrites gathered;
    ASSERT_TRUE(gathered.Write(m_dir / "a.png", BytesOf("A")));
  }
  EXPECT_TRUE(Entries(m_dir).empty());
}

#ifndef _WIN32
// A class folder (sticky, writable by all) with links planted in it, and the files and
// folders outside it they lead to.
struct PlantedCase {
  const char* name;
  const char* saved;    // the path saved, under the class folder
  const char* link;     // the link planted there, under the class folder
  const char* leadsTo;  // under the test's folder, outside the class folder
  bool stranger;        // the link is another user's
  bool gathered;        // written as a new picture of a batch
  bool followed;        // the rule follows it: the save lands at the link's target
};

class PlantedLink : public Folder, public ::testing::WithParamInterface<PlantedCase> {};

constexpr uid_t kStranger = 54321;  // a user that is neither this one nor the folder's owner

// Links are followed only as the kernel's protected_symlinks rule follows them: in a sticky
// folder writable by all, only the user's own or the folder owner's. Nothing else outside
// the class folder changes.
TEST_P(PlantedLink, IsFollowedOnlyAsTheProtectedRuleSays) {
  const PlantedCase& planted = GetParam();
  const fs::path classFolder = m_dir / "razred", home = m_dir / "doma";
  fs::create_directories(classFolder);
  fs::create_directories(home);
  ASSERT_EQ(chmod(classFolder.c_str(), 01777), 0);
  ASSERT_EQ(chmod(home.c_str(), 0700), 0);
  Write(m_dir / "priprave.txt", "zasebno");
  const fs::path link = classFolder / planted.link;
  fs::create_directories(link.parent_path());
  fs::create_symlink(m_dir / planted.leadsTo, link);
  if (planted.stranger && lchown(link.c_str(), kStranger, kStranger) != 0)
    GTEST_SKIP() << "only root can plant another user's link";
  const fs::path path = classFolder / planted.saved;
  Result<> saved;
  if (planted.gathered) {
    GatheredWrites gathered;
    saved = gathered.Write(path, BytesOf("PNG"));
    if (saved) {
      const std::vector<GatheredWrites::Failure> failures = gathered.Finish();
      if (!failures.empty()) saved = Failure{failures.front().reason};
    }
  } else {
    saved = WriteFileSafely(path, BytesOf("PNG"));
  }
  EXPECT_TRUE(fs::is_symlink(link));
  if (planted.followed) {
    EXPECT_TRUE(saved) << saved.Reason();
    EXPECT_EQ(Content(m_dir / planted.leadsTo), "PNG");
    return;
  }
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.Reason(), "povezava v skupni mapi je od drugega uporabnika, zato ji program ne sledi");
  EXPECT_EQ(Content(m_dir / "priprave.txt"), "zasebno");
  EXPECT_TRUE(fs::is_empty(home));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedLink,
                         ::testing::Values(PlantedCase{"AStrangersLinkToAPrivateFile", "Ljubljana.png",
                                                       "Ljubljana.png", "priprave.txt", true, false, false},
                                           PlantedCase{"AStrangersLinkIntoAPrivateFolder", "Maribor.png",
                                                       "Maribor.png", "doma/Maribor.png", true, false, false},
                                           PlantedCase{"AStrangersLinkAsANewPictureOfABatch", "Maribor.png",
                                                       "Maribor.png", "doma/Maribor.png", true, true, false},
                                           PlantedCase{"AStrangersLinkToAFolderOnTheWay", "slike/Celje.png",
                                                       "slike", "doma", true, false, false},
                                           PlantedCase{"TheUsersOwnLink", "Ljubljana.png", "Ljubljana.png",
                                                       "priprave.txt", false, false, true},
                                           PlantedCase{"AStrangersLinkInAFolderOfTheUsersOwn",
                                                       "zasebna/Ljubljana.png", "zasebna/Ljubljana.png",
                                                       "priprave.txt", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

#ifdef _WIN32
constexpr DWORD kKilled = 137;
[[noreturn]] void DieNow() {
  TerminateProcess(GetCurrentProcess(), kKilled);
  std::abort();
}
bool Killed(int status) { return static_cast<DWORD>(status) == kKilled; }

// Runs `body` in a child process and returns its exit status; 100 if `body` returns. The
// child is this program again, on the test that calls this, in the same `folder`, started
// with `flags`; `meanwhile` runs while it does.
template <typename Body>
int InChild(const fs::path& folder, Body&& body, DWORD flags = 0,
            const std::function<void(const PROCESS_INFORMATION&)>& meanwhile = {}) {
  if (InChildRun()) {
    body();
    TerminateProcess(GetCurrentProcess(), 100);
  }
  std::wstring self(32768, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(test.test_suite_name()) + "." + test.name();
  std::wstring command = L"\"" + self + L"\" --gtest_filter=" + std::wstring(filter.begin(), filter.end());
  SetEnvironmentVariableW(L"TAVORIN_TEST_CHILD_FOLDER", folder.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                                      nullptr, &startup, &process);
  SetEnvironmentVariableW(L"TAVORIN_TEST_CHILD_FOLDER", nullptr);
  if (!started) return -1;
  if (meanwhile) meanwhile(process);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
#else
[[noreturn]] void DieNow() {
  raise(SIGKILL);
  std::abort();
}
bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// What a child's exit said, for a failure's message.
std::string Described(int status) {
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "exited with " + std::to_string(WEXITSTATUS(status));
}

// Runs `body` in a child process and returns its wait status; 100 if `body` returns.
template <typename Body>
int InChild(const fs::path&, Body&& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(100);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}
#endif

struct DeathCase {
  const char* name;
  bool secondName;  // written in place
};

class DyingSave : public Folder, public ::testing::WithParamInterface<DeathCase> {};

// Killed where the save is half done: the old file whole under its name, and where it is
// written in place, a copy of the old content beside it.
TEST_P(DyingSave, LeavesTheOldContentWhole) {
  const fs::path path = m_dir / "naloga.tvr";
  if (!InChildRun()) {
    Write(path, "Stara\r\n1\r\n");
    if (GetParam().secondName) fs::create_hard_link(path, m_dir / "kopija.tvr");
  }
  const std::vector<std::byte> big(200'000, std::byte{'K'});
  const int status = InChild(m_dir, [&] {
    testing::SaveFaults faults;
    faults.halfDone = [] { DieNow(); };
    testing::SetSaveFaults(&faults);
    (void)WriteFileSafely(path, big);
  });
  ASSERT_TRUE(Killed(status)) << "the child was to die half way: " << status;
  if (!GetParam().secondName) {
    EXPECT_EQ(Content(path), "Stara\r\n1\r\n");
    if (kPlainPosix) {
      // No unnamed files: the killed save's temporary stays until the next save there.
      ASSERT_TRUE(WriteFileSafely(m_dir / "druga.tvr", BytesOf("Druga\r\n")));
      EXPECT_EQ(Entries(m_dir), (std::vector<std::string>{"druga.tvr", "naloga.tvr"}));
      return;
    }
    EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"naloga.tvr"});
    return;
  }
  std::vector<std::string> copies;
  for (const std::string& name : Entries(m_dir)) {
    if (name.rfind("naloga.tvr.kopija-", 0) == 0) copies.push_back(name);
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Content(m_dir / copies.front()), "Stara\r\n1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DyingSave,
                         ::testing::Values(DeathCase{"Replacing", false}, DeathCase{"InPlace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
struct LeftCase {
  const char* name;
  bool gathered;  // killed as a batch before its round, else as a save between naming and renaming
};

class LeftTemporary : public Folder, public ::testing::WithParamInterface<LeftCase> {};

// What a killed process left beside the file goes at the next save into that folder.
TEST_P(LeftTemporary, GoesAtTheNextSaveIntoThatFolder) {
  const fs::path path = m_dir / "naloga.tvr";
  Write(path, "Stara\r\n1\r\n");
  const int status = InChild(m_dir, [&] {
    if (GetParam().gathered) {
      GatheredWrites gathered;
      (void)gathered.Write(m_dir / "nova.png", BytesOf("PNG"));
      DieNow();
    }
    testing::SaveFaults faults;
    faults.named = [] { DieNow(); };
    testing::SetSaveFaults(&faults);
    (void)WriteFileSafely(path, BytesOf("Nova\r\n2\r\n"));
  });
  ASSERT_TRUE(Killed(status)) << Described(status);
  ASSERT_EQ(Entries(m_dir).size(), 2u) << "the killed process was to leave its temporary";
  ASSERT_TRUE(WriteFileSafely(m_dir / "druga.tvr", BytesOf("Druga\r\n")));
  EXPECT_EQ(Entries(m_dir), (std::vector<std::string>{"druga.tvr", "naloga.tvr"}));
  EXPECT_EQ(Content(path), "Stara\r\n1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftTemporary,
                         ::testing::Values(LeftCase{"ASaveKilledBeforeItsRename", false},
                                           LeftCase{"ABatchKilledBeforeItsRound", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A temporary that a running batch still holds stays, and becomes its picture.
TEST_F(SafeSave, ATemporaryOfARunningBatchStays) {
  const fs::path ready = m_dir / "ready", go = m_dir / "go";
  const pid_t child = fork();
  if (child == 0) {
    GatheredWrites gathered;
    if (!gathered.Write(m_dir / "nova.png", BytesOf("PNG"))) _exit(1);
    Write(ready, "");
    for (int waited = 0; !fs::exists(go) && waited < 10'000; waited += 10) usleep(10'000);
    _exit(gathered.Finish().empty() ? 0 : 2);
  }
  for (int waited = 0; !fs::exists(ready) && waited < 10'000; waited += 10) usleep(10'000);
  ASSERT_TRUE(WriteFileSafely(m_dir / "druga.tvr", BytesOf("Druga\r\n")));
  EXPECT_EQ(Entries(m_dir).size(), 3u) << "the running batch's temporary was removed";
  Write(go, "");
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
  EXPECT_EQ(Content(m_dir / "nova.png"), "PNG");
}
#endif

// ---- what the gate never replaces, and names no user's file has --------------------------

struct KeptCase {
  const char* name;
  const char* link;  // "": the input's own path; ">": a symlink to it; "=": a hard link
  bool gathered;
};

class KeptInput : public Folder, public ::testing::WithParamInterface<KeptCase> {};

// An input of the run is never written over, whatever name leads to it.
TEST_P(KeptInput, IsRefusedUnderAnyName) {
  const fs::path input = m_dir / "Ljubljana.tvr";
  Write(input, "Ljubljana\r\n1\r\n");
  const std::string link = GetParam().link;
  fs::path path = input;
  if (!link.empty()) {
    path = m_dir / "list.pdf";
    std::error_code made;
    if (link == ">") fs::create_symlink(input, path, made);
    if (made) GTEST_SKIP() << "no symbolic link can be made here: " << made.message();
    if (link == "=") fs::create_hard_link(input, path);
  }
  const KeptFiles kept{*IdentityOf(input)};
  Result<> saved;
  if (GetParam().gathered) {
    GatheredWrites gathered(kept);
    saved = gathered.Write(path, BytesOf("%PDF"));
    EXPECT_TRUE(gathered.Finish().empty());
  } else {
    saved = WriteFileSafely(path, BytesOf("%PDF"), kept);
  }
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.Reason(), "to je ena od datotek, ki jih program bere, zato je ne prepiše");
  EXPECT_EQ(Content(input), "Ljubljana\r\n1\r\n");
  // Another file is written as ever.
  EXPECT_TRUE(WriteFileSafely(m_dir / "drugi.pdf", BytesOf("%PDF"), kept));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptInput,
                         ::testing::Values(KeptCase{"TheSamePath", "", false},
                                           KeptCase{"ASymlink", ">", false},
                                           KeptCase{"AHardLink", "=", false},
                                           KeptCase{"AGatheredHardLink", "=", true},
                                           KeptCase{"AGatheredSymlink", ">", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class UsersFileNamedLikeATemporary : public Folder, public ::testing::WithParamInterface<const char*> {};

// A user's file that looks like a left temporary stays, whatever saves go into its folder.
TEST_P(UsersFileNamedLikeATemporary, StaysThroughEverySave) {
  const fs::path users = m_dir / GetParam();
  Write(users, "zapiski");
  ASSERT_TRUE(WriteFileSafely(m_dir / "a.tvr", BytesOf("novo")));
  ASSERT_TRUE(WriteFileSafely(m_dir / "a.tvr", BytesOf("drugo")));
  GatheredWrites gathered;
  ASSERT_TRUE(gathered.Write(m_dir / "b.png", BytesOf("P")));
  EXPECT_TRUE(gathered.Finish().empty());
  EXPECT_EQ(Content(users), "zapiski");
}

INSTANTIATE_TEST_SUITE_P(Names, UsersFileNamedLikeATemporary,
                         ::testing::Values(".zapiski.tavorin-2024", ".a.tvr.tavorin-1x9z",
                                           ".a.tavorin-abcdefghijkl", ".a.tavorin-abcdefghijk.tmp",
                                           ".a.tavorin-abcdefghijklm.tmp", ".a.tavorin-ABCDEFGHIJKL.tmp",
                                           ".tavorin-abcdefghijkl.tmp"));

#ifndef _WIN32
// A FIFO or a device, also behind the user's own link, is refused by its type: nothing opens
// it (a FIFO without a reader would block), nothing replaces it.
TEST_F(SafeSave, AFifoOrADeviceIsRefusedByItsTypeWithoutOpeningIt) {
  ASSERT_EQ(mkfifo((m_dir / "cev").c_str(), 0600), 0);
  fs::create_symlink(m_dir / "cev", m_dir / "cev.tvr");
  fs::create_symlink("/dev/null", m_dir / "nic.tvr");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"cev", "to je cev, ne navadna datoteka"},
               {"cev.tvr", "to je cev, ne navadna datoteka"},
               {"nic.tvr", "to je naprava, ne navadna datoteka"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WriteFileSafely(m_dir / c.name, BytesOf("x")).Reason(), c.reason) << c.name;
    GatheredWrites gathered;
    EXPECT_EQ(gathered.Write(m_dir / c.name, BytesOf("x")).Reason(), c.reason) << c.name;
  }
  EXPECT_TRUE(fs::is_fifo(m_dir / "cev"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Entries(m_dir), (std::vector<std::string>{"cev", "cev.tvr", "nic.tvr"}));
}

// ---- requests to stop while a name is in flux -----------------------------------------------

struct FluxCase {
  const char* name;
  int signal;
  bool oldFile;  // the save replaces one
  bool caught;   // the program catches requests to stop
};

class StopInFlux : public Folder, public ::testing::WithParamInterface<FluxCase> {};

// A signal that comes while the temporary has a name and the file not yet: the save ends
// first, then the signal does what it would have done; no temporary is left.
TEST_P(StopInFlux, WaitsUntilTheFileIsInPlace) {
  const FluxCase& c = GetParam();
  const fs::path path = m_dir / "list.pdf";
  if (c.oldFile) Write(path, "staro");
  const int status = InChild(m_dir, [&] {
    if (c.caught && !CatchStopRequests()) _exit(1);
    testing::SaveFaults faults;
    faults.named = [&] { kill(getpid(), c.signal); };
    testing::SetSaveFaults(&faults);
    if (!WriteFileSafely(path, BytesOf("novo"))) _exit(2);
    _exit(StopRequested() == c.signal ? 0 : 3);
  });
  if (c.caught) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << Described(status);
  }
  EXPECT_EQ(Content(path), "novo");
  EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"list.pdf"});
}

INSTANTIATE_TEST_SUITE_P(Cases, StopInFlux,
                         ::testing::Values(FluxCase{"TermOverAnOldFile", SIGTERM, true, false},
                                           FluxCase{"TermAsANewFile", SIGTERM, false, false},
                                           FluxCase{"InterruptOverAnOldFile", SIGINT, true, false},
                                           FluxCase{"HangUpAsANewFile", SIGHUP, false, false},
                                           FluxCase{"TermCaughtByTheProgram", SIGTERM, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- descriptors -----------------------------------------------------------------------------

// Under `ulimit -n 64` a batch of 300 new files is written whole: the staged files' descriptors
// never run out.
TEST_F(SafeSave, ABatchUnderALowDescriptorLimitWritesEveryFile) {
  constexpr int kFiles = 300;
  const int status = InChild(m_dir, [&] {
    const rlimit limit{64, 64};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(1);
    GatheredWrites gathered;
    for (int i = 0; i < kFiles; ++i) {
      if (!gathered.Write(m_dir / (std::to_string(i) + ".png"), BytesOf("P"))) _exit(2);
    }
    _exit(gathered.Finish().empty() ? 0 : 3);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
  EXPECT_EQ(Entries(m_dir).size(), std::size_t(kFiles));
}
#endif

// ---- file systems that lack a call -----------------------------------------------------------

using testing::RefusedCall;

struct LackingCase {
  const char* name;
  std::vector<std::pair<RefusedCall, int>> refused;
};

class LackingFileSystem : public Folder, public ::testing::WithParamInterface<LackingCase> {
 protected:
  void TearDown() override {
    for (int call = 0; call < testing::kRefusedCalls; ++call) testing::RefuseForTests(RefusedCall(call), 0);
    Folder::TearDown();
  }
};

// As on FUSE, exFAT, FAT or a network share: a new file, an old one and a batch are all
// written, with nothing else said and nothing left beside them.
TEST_P(LackingFileSystem, WritesEveryFileAllTheSame) {
  Write(m_dir / "stara.tvr", "staro");
  for (const auto& [call, error] : GetParam().refused) testing::RefuseForTests(call, error);
  const Result<> fresh = WriteFileSafely(m_dir / "nova.tvr", BytesOf("nova"));
  EXPECT_TRUE(fresh) << fresh.Reason();
  const Result<> old = WriteFileSafely(m_dir / "stara.tvr", BytesOf("zamenjana"));
  EXPECT_TRUE(old) << old.Reason();
  GatheredWrites gathered;
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    const Result<> staged = gathered.Write(m_dir / name, BytesOf(name));
    EXPECT_TRUE(staged) << name << ": " << staged.Reason();
  }
  Write(m_dir / "c.png", "prisla medtem");
  const std::vector<GatheredWrites::Failure> failures = gathered.Finish();
  EXPECT_TRUE(failures.empty()) << failures.front().reason;
  EXPECT_EQ(Content(m_dir / "nova.tvr"), "nova");
  EXPECT_EQ(Content(m_dir / "stara.tvr"), "zamenjana");
  for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_EQ(Content(m_dir / name), name);
  EXPECT_EQ(Entries(m_dir), (std::vector<std::string>{"a.png", "b.png", "c.png", "nova.tvr", "stara.tvr"}));
}

#ifdef _WIN32
// Windows' own: MoveFileExW and ReplaceFileW refused, as a FAT disk or a share may.
INSTANTIATE_TEST_SUITE_P(
    Cases, LackingFileSystem,
    ::testing::Values(LackingCase{"NoRename", {{RefusedCall::Rename, ERROR_INVALID_FUNCTION}}},
                      LackingCase{"RenameNotSupported", {{RefusedCall::Rename, ERROR_NOT_SUPPORTED}}}),
    [](const auto& info) { return std::string(info.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(
    Cases, LackingFileSystem,
    ::testing::Values(LackingCase{"NoUnnamedFiles", {{RefusedCall::UnnamedFile, EOPNOTSUPP}}},
                      LackingCase{"UnnamedFilesThatCannotBeNamed",
                                  {{RefusedCall::NamingUnnamed, EOPNOTSUPP}}},
                      LackingCase{"NoRenameThatKeepsAFileAsFuse", {{RefusedCall::RenameNoReplace, EINVAL}}},
                      LackingCase{"NorLinksAsExfat",
                                  {{RefusedCall::UnnamedFile, EOPNOTSUPP},
                                   {RefusedCall::RenameNoReplace, EINVAL},
                                   {RefusedCall::Link, EPERM}}},
                      LackingCase{"NoTruncationAsFuseFat",
                                  {{RefusedCall::UnnamedFile, EOPNOTSUPP},
                                   {RefusedCall::RenameNoReplace, ENOSYS},
                                   {RefusedCall::Truncate, EPERM}}},
                      LackingCase{"NoRenameAtAll",
                                  {{RefusedCall::UnnamedFile, EOPNOTSUPP},
                                   {RefusedCall::RenameNoReplace, ENOSYS},
                                   {RefusedCall::Link, ENOSYS},
                                   {RefusedCall::Rename, ENOSYS}}}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

#ifdef _WIN32
// Another program's handle on the file, as Word or Excel keeps one: without delete sharing,
// so that no new file can take its name.
struct HeldCase {
  const char* name;
  DWORD othersShare;   // what the other program lets others do
  const char* reason;  // empty: saved in place
};

class HeldFile : public Folder, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldFile, IsWrittenInPlaceOrRefusedWithItsReasonAndNothingLost) {
  const fs::path path = m_dir / "naloga.tvr";
  Write(path, "staro");
  const HANDLE other = CreateFileW(path.c_str(), GENERIC_READ, GetParam().othersShare, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const Result<> saved = WriteFileSafely(path, BytesOf("novo"));
  CloseHandle(other);
  EXPECT_EQ(saved.Reason(), GetParam().reason);
  EXPECT_EQ(Content(path), saved ? "novo" : "staro");
  EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"naloga.tvr"});
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldFile,
                         ::testing::Values(HeldCase{"OthersMayWrite", FILE_SHARE_READ | FILE_SHARE_WRITE, ""},
                                           HeldCase{"OthersMayOnlyRead", FILE_SHARE_READ,
                                                    "datoteko ima odprto drug program"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeviceCase {
  const char* name;
  const wchar_t* file;  // in the test's folder, or a whole path
  const char* reason;
};

class DeviceName : public Folder, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceName, IsNotReadAsAFile) {
  const std::wstring name = GetParam().file;
  const bool pipeName = name.starts_with(LR"(\\.\pipe\)");
  const fs::path path = pipeName ? fs::path(name) : m_dir / name;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  if (pipeName) {
    pipe = CreateNamedPipeW(path.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  }
  RegularFile file;
  const Result<> opened = file.Open(path);  // must not block
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.Reason(), GetParam().reason);
  EXPECT_FALSE(StatusOf(path));
  const Result<> saved = WriteFileSafely(path, BytesOf("x"));
  EXPECT_EQ(saved.Reason(), GetParam().reason);
  EXPECT_TRUE(Entries(m_dir).empty());
  if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceName,
    ::testing::Values(DeviceCase{"Nul", L"NUL", "to je naprava, ne navadna datoteka"},
                      DeviceCase{"Com1WithAnExtension", L"COM1.tvr", "to je naprava, ne navadna datoteka"},
                      DeviceCase{"Pipe", LR"(\\.\pipe\tavorin-test)", "to je cev, ne navadna datoteka"}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

// ---- reading and knowing files -----------------------------------------------------------

using Files = Folder;

TEST_F(Files, ARegularFileIsReadWithItsStatus) {
  const fs::path path = m_dir / "a.tvr";
  Write(path, "Kraj\r\n1\r\n\x1a");
  RegularFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.Status().size, 10u);
  std::vector<std::byte> buffer(64);
  const Result<std::size_t> count = file.Read(buffer);
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, 10u);  // bytes as they are, CR and Ctrl+Z too
  EXPECT_EQ(static_cast<char>(buffer[4]), '\r');
  const Result<std::size_t> end = file.Read(buffer);
  ASSERT_TRUE(end);
  EXPECT_EQ(*end, 0u);
}

TEST_F(Files, WhatIsNoRegularFileIsRefusedWithItsReason) {
  RegularFile folder, missing;
  const Result<> openedFolder = folder.Open(m_dir);
  ASSERT_FALSE(openedFolder);
  EXPECT_EQ(openedFolder.Reason(), "to je mapa, ne datoteka");
  const Result<> openedMissing = missing.Open(m_dir / "ni.tvr");
  ASSERT_FALSE(openedMissing);
  EXPECT_EQ(openedMissing.Reason(), "datoteke ali mape na tej poti ni");
#ifndef _WIN32
  ASSERT_EQ(mkfifo((m_dir / "cev").c_str(), 0600), 0);
  RegularFile pipe;
  const Result<> openedPipe = pipe.Open(m_dir / "cev");  // must not block
  ASSERT_FALSE(openedPipe);
  EXPECT_EQ(openedPipe.Reason(), "to je cev, ne navadna datoteka");
#endif
}

TEST_F(Files, ANameOutsideTheAnsiCodePageIsSavedReadAndKnown) {
  const fs::path path = m_dir / fs::path(u8"Čate中.tvr");
  ASSERT_TRUE(WriteFileSafely(path, BytesOf("Kraj\r\n")));
  ASSERT_TRUE(WriteFileSafely(path, BytesOf("Kraj\r\n2\r\n")));
  EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"Čate中.tvr"});
  RegularFile file;
  ASSERT_TRUE(file.Open(path)) << file.Open(path).Reason();
  EXPECT_EQ(file.Status().size, 9u);
  const Result<FileStatus> status = StatusOf(path);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->identity, file.Status().identity);
  GatheredWrites gathered;
  ASSERT_TRUE(gathered.Write(m_dir / fs::path(u8"Žužemberk中.png"), BytesOf("P")));
  EXPECT_TRUE(gathered.Finish().empty());
  EXPECT_EQ(Content(m_dir / fs::path(u8"Žužemberk中.png")), "P");
}

// Sparse: no disk is filled.
void MakeSparseFile(const fs::path& path, std::uint64_t size) {
#ifdef _WIN32
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  ASSERT_TRUE(sized);
#else
  Write(path, "");
  fs::resize_file(path, size);
#endif
}

TEST_F(Files, AFileOverTwoGibibytesHasItsWholeSize) {
  const fs::path path = m_dir / "velika.tvr";
  constexpr std::uint64_t kSize = 3ull << 30;
  MakeSparseFile(path, kSize);
  const Result<FileStatus> status = StatusOf(path);
  ASSERT_TRUE(status) << status.Reason();
  EXPECT_EQ(status->size, kSize);
  RegularFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.Status().size, kSize);
  std::vector<std::byte> buffer(64);
  const Result<std::size_t> count = file.Read(buffer);
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, buffer.size());
}

TEST_F(Files, TwoNamesOfOneFileHaveOneIdentityAndTwoLinks) {
  const fs::path path = m_dir / "a.tvr", other = m_dir / "b.tvr", third = m_dir / "c.tvr";
  Write(path, "a");
  Write(third, "a");
  fs::create_hard_link(path, other);
  ASSERT_TRUE(IdentityOf(path));
  EXPECT_EQ(IdentityOf(path), IdentityOf(other));
  EXPECT_NE(IdentityOf(path), IdentityOf(third));
  EXPECT_FALSE(IdentityOf(m_dir / "ni.tvr"));
  const Result<FileStatus> status = StatusOf(other);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->links, 2u);
  EXPECT_EQ(status->size, 1u);
}

TEST_F(Files, AWriteShowsInTheModificationTime) {
  const fs::path path = m_dir / "a.tvr";
  Write(path, "a");
  // Whole seconds: some systems' C libraries set no finer time.
  const fs::file_time_type start = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(path));
  fs::last_write_time(path, start);
  const Result<FileStatus> before = StatusOf(path);
  ASSERT_TRUE(before);
  fs::last_write_time(path, start + std::chrono::seconds(5));
  const Result<FileStatus> after = StatusOf(path);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->modifiedNs - before->modifiedNs, 5'000'000'000);
}

// ---- requests to stop -------------------------------------------------------------------

#ifdef _WIN32
// Caught once however often asked, nothing requested yet, and the end is the status asked.
TEST_F(Folder, StopRequestsAreCaughtAndTheEndIsAsAsked) {
  const int status = InChild(m_dir, [] {
    if (!CatchStopRequests() || !CatchStopRequests() || StopRequested() != 0 || StopRequestDescriptor() != -1)
      TerminateProcess(GetCurrentProcess(), 1);
    EndAsRequested(kConsoleBreak);
  });
  EXPECT_EQ(status, 128 + kConsoleBreak);
}

// Ctrl+Break in a child's console of its own: seen, and the child ended as asked. Wine (8)
// generates no console event; Windows does.
TEST_F(Folder, AConsoleBreakIsSeenAndEndsTheProcessAsAsked) {
  constexpr int kNoEvent = 2;
  const int status = InChild(
      m_dir,
      [] {
        if (!CatchStopRequests()) TerminateProcess(GetCurrentProcess(), 1);
        if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) TerminateProcess(GetCurrentProcess(), kNoEvent);
        for (int waited = 0; StopRequested() == 0 && waited < 10'000; waited += 10) Sleep(10);
        EndAsRequested(StopRequested());
      },
      CREATE_NEW_CONSOLE);
  if (status == kNoEvent) GTEST_SKIP() << "this system generates no console event";
  EXPECT_EQ(status, 128 + kConsoleBreak);
}
#else
struct StopCase {
  const char* name;
  int signal;
};

class StopRequest : public ::testing::TestWithParam<StopCase> {};

// Seen, the first of two kept, the event loop's descriptor woken, and the process ended as
// the signal itself would have ended it.
TEST_P(StopRequest, IsSeenAndEndsTheProcessAsTheSignalWould) {
  const int signal = GetParam().signal;
  const int status = InChild({}, [signal] {
    if (!CatchStopRequests() || !CatchStopRequests()) _exit(1);
    const int descriptor = StopRequestDescriptor();
    if (StopRequested() != 0 || descriptor < 0) _exit(2);
    if ((fcntl(descriptor, F_GETFD) & FD_CLOEXEC) == 0 || (fcntl(descriptor, F_GETFL) & O_NONBLOCK) == 0)
      _exit(3);
    raise(signal);
    raise(signal == SIGTERM ? SIGINT : SIGTERM);
    if (StopRequested() != signal) _exit(4);
    char bytes[4];
    if (read(descriptor, bytes, sizeof bytes) != 2 || read(descriptor, bytes, 1) != -1 || errno != EAGAIN)
      _exit(5);
    EndAsRequested(StopRequested());
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << Described(status);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopRequest,
                         ::testing::Values(StopCase{"Interrupt", SIGINT}, StopCase{"Terminate", SIGTERM},
                                           StopCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started under nohup: the hang-up stays ignored, the others are caught.
TEST(StopRequests, ASignalIgnoredFromTheStartStaysIgnored) {
  const int status = InChild({}, [] {
    signal(SIGHUP, SIG_IGN);
    if (!CatchStopRequests()) _exit(1);
    raise(SIGHUP);
    if (StopRequested() != 0) _exit(2);
    raise(SIGTERM);
    _exit(StopRequested() == SIGTERM ? 0 : 3);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
}

struct LimitCase {
  const char* name;
  bool secondName;      // written in place
  std::size_t oldSize;  // of the old file; the limit is 4096 bytes
};

class SizeLimit : public Folder, public ::testing::WithParamInterface<LimitCase> {};

// Under `ulimit -f`: the save fails with its reason, the process lives on, and the old
// content stays whole under every name, also where the old file is itself over the limit.
TEST_P(SizeLimit, FailsTheSaveAndKeepsTheOldFileWhole) {
  const fs::path path = m_dir / "naloga.tvr";
  const fs::path second = m_dir / "kopija.tvr";
  const std::string old = "Stara\r\n" + std::string(GetParam().oldSize - 7, '1');
  Write(path, old);
  if (GetParam().secondName) fs::create_hard_link(path, second);
  const std::vector<std::byte> big(200'000, std::byte{'K'});
  const int status = InChild(m_dir, [&] {
    IgnoreFileSizeLimitSignal();
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
    const Result<> saved = WriteFileSafely(path, big);
    const std::string expected =
        ErrorReason(EFBIG) + (GetParam().secondName ? "; stara vsebina je ostala, kot je bila" : "");
    _exit(saved ? 2 : saved.Reason() == expected ? 0 : 3);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
  EXPECT_EQ(Content(path), old);
  if (GetParam().secondName) {
    EXPECT_EQ(Content(second), old);
  }
  std::vector<std::string> names{"naloga.tvr"};
  if (GetParam().secondName) names.insert(names.begin(), "kopija.tvr");
  EXPECT_EQ(Entries(m_dir), names);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeLimit,
                         ::testing::Values(LimitCase{"OneName", false, 10}, LimitCase{"TwoNames", true, 10},
                                           LimitCase{"TwoNamesOverTheLimit", true, 10'000}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

TEST(ProgramFolder, HoldsTheRunningProgram) {
  if (kPlainPosix) {
    EXPECT_TRUE(ProgramFolder().empty()) << "plain POSIX has no call for the program's own file";
    return;
  }
  const fs::path folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  bool found = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    found = found || entry.path().stem() == "tavorin_platform_tests";
  EXPECT_TRUE(found) << folder;
}

// ---- the terminal --------------------------------------------------------------------

#ifdef _WIN32
// A file is no console: nothing goes to one, and the bytes are in the ANSI code page.
TEST(Terminal, AFileIsNoConsoleAndTakesTheAnsiCodePage) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(WriteToConsole(file, u"\u00bb\u010d\u00ab"));
  EXPECT_EQ(std::ftell(file), 0);
  EXPECT_EQ(TerminalCharset(file), GetACP() == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(GetACP()));
  std::fclose(file);
}
#else
struct CharsetCase {
  const char* name;
  const char* locale;
  const char* charset;
};

class TerminalCharsetOf : public ::testing::TestWithParam<CharsetCase> {};

// The environment's locale, read as the program starts, and the process's own left as it was.
TEST_P(TerminalCharsetOf, TheEnvironmentsLocale) {
  const std::string before = setlocale(LC_CTYPE, nullptr);
  const char* saved = std::getenv("LC_ALL");
  const std::string savedValue = saved ? saved : "";
  setenv("LC_ALL", GetParam().locale, 1);
  EXPECT_EQ(TerminalCharset(stderr), GetParam().charset);
  saved ? setenv("LC_ALL", savedValue.c_str(), 1) : unsetenv("LC_ALL");
  EXPECT_EQ(setlocale(LC_CTYPE, nullptr), before);
  EXPECT_FALSE(WriteToConsole(stderr, u"x"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalCharsetOf,
    ::testing::Values(CharsetCase{"Utf8", "C.UTF-8", "UTF-8"}, CharsetCase{"Plain", "C", "ANSI_X3.4-1968"},
                      CharsetCase{"MissingLocaleIsUtf8", "xx_NOWHERE.ISO-8859-2", "UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace tavorin::platform
