// The operating system's services as the rest of the program sees them: standard types in,
// reasons in Slovenian out. Built without Qt, so that it runs for every system.

#include "platform/file_status.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/safe_save.h"
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder of the test's own, removed at the end.
class Folder : public ::testing::Test {
 protected:
  fs::path m_dir;
  void SetUp() override {
    std::random_device random;
    m_dir = fs::temp_directory_path() / ("tavorin-platform-" + std::to_string(random()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
#ifndef _WIN32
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
                      ErrnoCase{"DiskFault", EIO, "disk se ne odziva (napaka pri branju ali pisanju)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemReason, WithoutWordsOfOursIsTheSystems) {
  EXPECT_EQ(ErrorReason(ESTALE).rfind("sistem pravi: ", 0), 0u) << ErrorReason(ESTALE);
}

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

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRefusal,
    ::testing::Values(RefusalCase{"NoSuchFolder", [](const fs::path& dir) { return dir / "ni" / "a.tvr"; },
                                  "datoteke ali mape na tej poti ni"},
                      RefusalCase{"AFolder",
                                  [](const fs::path& dir) {
                                    fs::create_directory(dir / "mapa");
                                    return dir / "mapa";
                                  },
                                  "to je mapa, ne datoteka"},
                      RefusalCase{"ANameTooLong",
                                  [](const fs::path& dir) { return dir / (std::string(300, 'a') + ".tvr"); },
                                  "ime je predolgo"},
                      RefusalCase{"AReadOnlyFile",
                                  [](const fs::path& dir) {
                                    Write(dir / "a.tvr", "staro");
                                    fs::permissions(dir / "a.tvr", fs::perms::owner_read);
                                    return dir / "a.tvr";
                                  },
                                  "datoteka je samo za branje"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeSave, AFileWithTwoNamesIsWrittenInPlaceSoBothNamesShowIt) {
  const fs::path path = m_dir / "naloga.tvr", other = m_dir / "kopija.tvr";
  Write(path, "staro");
  fs::create_hard_link(path, other);
  ASSERT_TRUE(WriteFileSafely(path, BytesOf("novo")));
  EXPECT_EQ(Content(other), "novo");
  EXPECT_EQ(Entries(m_dir), (std::vector<std::string>{"kopija.tvr", "naloga.tvr"}));
}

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
// Runs `body` in a child process and returns its wait status; 100 if `body` returns.
template <typename Body>
int InChild(Body&& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(100);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

struct DeathCase {
  const char* name;
  bool secondName;  // written in place
};

class DyingSave : public Folder, public ::testing::WithParamInterface<DeathCase> {};

// Killed where the save is half done: the old file whole under its name, and where it is
// written in place, a copy of the old content beside it.
TEST_P(DyingSave, LeavesTheOldContentWhole) {
  const fs::path path = m_dir / "naloga.tvr";
  Write(path, "Stara\r\n1\r\n");
  if (GetParam().secondName) fs::create_hard_link(path, m_dir / "kopija.tvr");
  const std::vector<std::byte> big(200'000, std::byte{'K'});
  const int status = InChild([&] {
    const SaveFaults faults{[] { raise(SIGKILL); }};
    (void)WriteFileSafely(path, big, &faults);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was to die half way";
  if (!GetParam().secondName) {
    EXPECT_EQ(Content(path), "Stara\r\n1\r\n");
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
  const Result<FileStatus> before = StatusOf(path);
  ASSERT_TRUE(before);
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  const Result<FileStatus> after = StatusOf(path);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->modifiedNs - before->modifiedNs, 5'000'000'000);
}

TEST(ProgramFolder, HoldsTheRunningProgram) {
  const fs::path folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  bool found = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    found = found || entry.path().stem() == "tavorin_platform_tests";
  EXPECT_TRUE(found) << folder;
}

}  // namespace
}  // namespace tavorin::platform
