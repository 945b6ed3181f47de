// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safe_save.h"

#include "platform/refused_for_tests.h"
#include "platform/stop_requests.h"
#include "platform/windows/windows_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <random>
#include <vector>

namespace tavorin::platform {

namespace {

using windows::FailureOf;
using windows::Handle;
using windows::LastFailure;

constexpr std::size_t kChunk = 64 * 1024;
constexpr char kReadOnlyReason[] = "datoteka je samo za branje";
constexpr char kKeptReason[] = "to je ena od datotek, ki jih program bere, zato je ne prepiše";
constexpr wchar_t kTemporaryTag[] = L".tavorin-";
constexpr wchar_t kTemporaryEnding[] = L".tmp";
constexpr std::size_t kRandomLength = 12;  // about 62 bits: no user names a file so by chance

// The calls the tests make fail, as a file system that does not have them.
std::array<std::atomic<int>, testing::kRefusedCalls> g_refused{};

// False with the error a test set for a rename; true where the rename is to be made.
bool RenameAllowed() {
  const int refused = g_refused[static_cast<std::size_t>(testing::RefusedCall::Rename)].load();
  if (refused != 0) SetLastError(static_cast<DWORD>(refused));
  return refused == 0;
}

BOOL Move(const std::wstring& from, const std::wstring& to) {
  return RenameAllowed() && MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
}

// Errors of a file system that lacks the call, not of its arguments or rights.
bool LacksTheCall(DWORD error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_CALL_NOT_IMPLEMENTED;
}

bool IsKept(const BY_HANDLE_FILE_INFORMATION& info, const KeptFiles& kept) {
  return std::find(kept.begin(), kept.end(), windows::StatusFrom(info).identity) != kept.end();
}

void HalfDone(const SaveFaults* faults) {
  if (faults && faults->halfDone) faults->halfDone();
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// All of `bytes` at offset 0, in chunks; `halfDone` is called after the first of several.
Result<> WriteAll(HANDLE file, Bytes bytes, const SaveFaults* halfDone) {
  for (std::size_t done = 0; done < bytes.size();) {
    const DWORD size = static_cast<DWORD>(std::min(kChunk, bytes.size() - done));
    OVERLAPPED at = At(done);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, size, &written, &at)) return LastFailure();
    if (written == 0) return FailureOf(ERROR_DISK_FULL);
    done += written;
    if (halfDone && done < bytes.size()) {
      HalfDone(halfDone);
      halfDone = nullptr;
    }
  }
  return {};
}

// On the disk, and no longer than `bytes`.
Result<> WriteAndFlush(HANDLE file, Bytes bytes, const SaveFaults* halfDone) {
  if (Result<> written = WriteAll(file, bytes, halfDone); !written) return written;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(bytes.size());
  if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file) || !FlushFileBuffers(file))
    return LastFailure();
  return {};
}

std::optional<std::vector<std::byte>> ReadWhole(HANDLE file) {
  std::vector<std::byte> content;
  for (;;) {
    const std::size_t start = content.size();
    content.resize(start + kChunk);
    OVERLAPPED at = At(start);
    DWORD count = 0;
    const BOOL read = ReadFile(file, content.data() + start, kChunk, &count, &at);
    content.resize(start + count);
    if (!read && GetLastError() != ERROR_HANDLE_EOF) return std::nullopt;
    if (!read || count == 0) return content;
  }
}

// kRandomLength random letters and digits.
std::wstring RandomTag() {
  static constexpr wchar_t kBase36[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> digit(0, std::size(kBase36) - 2);
  std::wstring digits(kRandomLength, L'0');
  for (wchar_t& c : digits) c = kBase36[digit(generator)];
  return digits;
}

// A name beside `target` that no file has yet: `prefix`, the target's name, `tag`, random,
// `ending`; the target's name cut short where the whole would be longer than a name may be.
std::wstring NameBeside(const std::wstring& target, const wchar_t* prefix, const wchar_t* tag,
                        const wchar_t* ending) {
  constexpr std::size_t kNameMax = 255;  // UTF-16 units
  const std::size_t start = target.rfind(L'\\') + 1;
  const std::wstring prefixText(prefix), tagText(tag), endingText(ending);
  std::size_t room = std::min(target.size() - start, kNameMax - prefixText.size() - tagText.size() -
                                                         kRandomLength - endingText.size());
  // Never half a character.
  if (room > 0 && room < target.size() - start && IS_HIGH_SURROGATE(target[start + room - 1])) --room;
  return target.substr(0, start) + prefixText + target.substr(start, room) + tagText + RandomTag() +
         endingText;
}

// A new file beside `target` with a name of its own, open for writing.
Handle CreateBeside(const std::wstring& target, const wchar_t* prefix, const wchar_t* tag,
                    const wchar_t* ending, std::wstring* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = NameBeside(target, prefix, tag, ending);
    // CREATE_NEW follows no link planted under the name: an existing name fails.
    Handle file(CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Valid() || (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS))
      return file;
  }
  return Handle();
}

bool MarkForDeletion(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// A temporary file beside the target that goes with its handle, also when the process is
// killed, until Keep gives it up to be put in place.
class Temporary final {
 public:
  Result<> Create(const std::wstring& target) {
    m_file = CreateBeside(target, L".", kTemporaryTag, kTemporaryEnding, &m_name).Release();
    if (m_file == INVALID_HANDLE_VALUE) return LastFailure();
    // Where the file system cannot, it is removed by the destructor instead.
    m_pending = MarkForDeletion(m_file, true);
    return {};
  }
  HANDLE get() const { return m_file; }
  const std::wstring& name() const { return m_name; }
  // Closed and kept, to be renamed; false, with the error set, where it cannot be.
  bool Keep() {
    if (m_pending && !MarkForDeletion(m_file, false)) return false;
    m_pending = false;
    const bool closed = CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    return closed;
  }
  void Placed() { m_name.clear(); }
  ~Temporary() {
    if (m_file != INVALID_HANDLE_VALUE) {
      if (!m_pending) MarkForDeletion(m_file, true);
      CloseHandle(m_file);
    } else if (!m_name.empty()) {
      DeleteFileW(m_name.c_str());
    }
  }

 private:
  HANDLE m_file = INVALID_HANDLE_VALUE;
  std::wstring m_name;
  bool m_pending = false;
};

// Whether another program has `target` open in a way that keeps a new file from its name:
// ReplaceFileW then says ERROR_SHARING_VIOLATION and MoveFileExW ERROR_ACCESS_DENIED.
bool HeldOpen(const std::wstring& target) {
  const Handle file(CreateFileW(target.c_str(), DELETE, windows::kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return !file.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

Failure PlacingFailure(DWORD error, const std::wstring& target) {
  if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) && HeldOpen(target))
    return FailureOf(ERROR_SHARING_VIOLATION);
  return FailureOf(error);
}

bool CameMeanwhile(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

// What the save is to change: the file links lead to, and what it is now, if it is there.
struct Target {
  std::wstring name;
  std::optional<BY_HANDLE_FILE_INFORMATION> info;
};

Result<Target> Find(const std::filesystem::path& path) {
  Result<std::wstring> full = windows::FullPath(path);
  if (!full) return Failure{full.Reason()};
  Target target{*full, std::nullopt};
  const Handle file = windows::OpenToLookAt(target.name);
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return target;
    return FailureOf(error);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return LastFailure();
  if (std::string why = windows::NotRegularReason(file.get(), info); !why.empty()) return Failure{why};
  target.info = info;
  // A link's name stays a link: the file it leads to is the one saved.
  const DWORD attributes = GetFileAttributesW(target.name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    std::wstring final(32768, L'\0');
    const DWORD size = GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED);
    if (size == 0 || size >= final.size()) return LastFailure();
    final.resize(size);
    target.name = final;
  }
  return target;
}

// A new file under its own name, written in place: where the file system has no rename.
// Removed again on a failure.
// `bytes` into the new file `name`, closed; the file removed again where that fails.
Result<> FillNew(Handle& file, const std::wstring& name, Bytes bytes, bool flush) {
  if (!file.Valid()) return LastFailure();
  Result<> written = flush ? WriteAndFlush(file.get(), bytes, nullptr) : WriteAll(file.get(), bytes, nullptr);
  if (written && !file.Close()) written = LastFailure();
  if (!written) {
    file.Close();
    DeleteFileW(name.c_str());
  }
  return written;
}

Result<> WriteNew(const std::wstring& target, Bytes bytes) {
  Handle file(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return FillNew(file, target, bytes, true);
}

// A new file under a name that has none: moved there only when whole, never over a file.
// Nothing where a file came meanwhile.
std::optional<Result<>> PlaceNew(Temporary& temporary, const std::wstring& target, Bytes bytes) {
  if (!temporary.Keep()) return LastFailure();
  if (Move(temporary.name(), target)) {
    temporary.Placed();
    return Result<>();
  }
  const DWORD error = GetLastError();
  if (CameMeanwhile(error)) return std::nullopt;
  if (LacksTheCall(error)) {
    DeleteFileW(temporary.name().c_str());
    temporary.Placed();
    return WriteNew(target, bytes);
  }
  return PlacingFailure(error, target);
}

// A new file that replaces the old one once whole; ReplaceFileW gives it the old one's
// attributes and access list. Nothing where the old file has to be written in place.
std::optional<Result<>> Replace(const std::wstring& target, Bytes bytes, const SaveFaults* faults) {
  // ReplaceFileW would fail on it, and Wine's leaves a file of its own behind.
  if (HeldOpen(target)) return std::nullopt;
  Temporary temporary;
  if (!temporary.Create(target)) return std::nullopt;  // a folder that takes no new file
  if (Result<> written = WriteAndFlush(temporary.get(), bytes, nullptr); !written) return written;
  HalfDone(faults);
  if (!temporary.Keep()) return LastFailure();
  if (RenameAllowed() &&
      ReplaceFileW(target.c_str(), temporary.name().c_str(), nullptr, 0, nullptr, nullptr)) {
    temporary.Placed();
    return Result<>();
  }
  const DWORD error = GetLastError();
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
    // The old file is gone and the new one still has its temporary name.
    if (Move(temporary.name(), target)) {
      temporary.Placed();
      return Result<>();
    }
    const std::string name = windows::PathText(temporary.name());
    temporary.Placed();
    return Failure{PlacingFailure(GetLastError(), target).reason + "; nova vsebina je v »" + name + "«"};
  }
  // Held open without delete sharing, or not to be replaced by this user: in place.
  return std::nullopt;
}

// Over the old content of the file itself, which keeps everything else it had. The old
// content stays in memory and, where the folder allows, in a copy beside the file that
// outlives even a crash; any failure puts it back.
Result<> WriteInPlace(const std::wstring& target, Bytes bytes, const SaveFaults* faults,
                      const KeptFiles& kept) {
  // Others may go on reading it, but not writing.
  const Handle file(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return LastFailure();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return LastFailure();
  if (std::string why = windows::NotRegularReason(file.get(), info); !why.empty()) return Failure{why};
  // Looked at again on the file opened: the name may lead to another meanwhile.
  if (IsKept(info, kept)) return Failure{kKeptReason};
  const std::optional<std::vector<std::byte>> old = ReadWhole(file.get());
  if (!old) return LastFailure();

  std::wstring copy;
  {
    Handle copyFile = CreateBeside(target, L"", L".kopija-", L"", &copy);
    if (!copyFile.Valid()) {
      copy.clear();
    } else if (!WriteAndFlush(copyFile.get(), *old, nullptr) || !copyFile.Close()) {
      copyFile.Close();
      DeleteFileW(copy.c_str());
      copy.clear();
    }
  }
  const auto dropCopy = [&] {
    if (!copy.empty()) DeleteFileW(copy.c_str());
  };

  const Result<> written = WriteAndFlush(file.get(), bytes, faults);
  if (written) {
    dropCopy();
    return {};
  }
  std::string why = written.Reason();
  if (WriteAndFlush(file.get(), *old, nullptr)) {
    dropCopy();
    why += "; stara vsebina je ostala, kot je bila";
  } else if (!copy.empty()) {
    why += "; stara vsebina je v »" + windows::PathText(copy) + "«";
  } else {
    why += "; stare vsebine ni bilo mogoče vrniti";
  }
  return Failure{why};
}

Result<> WriteExisting(const Target& target, Bytes bytes, const SaveFaults* faults, const KeptFiles& kept) {
  if (IsKept(*target.info, kept)) return Failure{kKeptReason};
  // Checked here: Wine run as root opens such a file for writing all the same.
  if (target.info->dwFileAttributes & FILE_ATTRIBUTE_READONLY) return Failure{kReadOnlyReason};
  if (target.info->nNumberOfLinks == 1) {
    if (std::optional<Result<>> replaced = Replace(target.name, bytes, faults)) return *replaced;
  }
  return WriteInPlace(target.name, bytes, faults, kept);
}

}  // namespace

Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const SaveFaults* faults,
                         const KeptFiles& kept) {
  const StopsDeferred deferred;
  const Result<Target> target = Find(path);
  if (!target) return Failure{target.Reason()};
  if (target->info) return WriteExisting(*target, bytes, faults, kept);
  Temporary temporary;
  if (Result<> created = temporary.Create(target->name); !created) return created;
  if (Result<> written = WriteAndFlush(temporary.get(), bytes, nullptr); !written) return written;
  HalfDone(faults);
  if (std::optional<Result<>> placed = PlaceNew(temporary, target->name, bytes)) return *placed;
  // A file came meanwhile: it is saved as an old one.
  const Result<Target> now = Find(path);
  if (!now) return Failure{now.Reason()};
  if (!now->info) return FailureOf(ERROR_FILE_NOT_FOUND);
  return WriteExisting(*now, bytes, nullptr, kept);
}

namespace testing {

void RefuseForTests(RefusedCall call, int error) { g_refused[static_cast<std::size_t>(call)] = error; }

}  // namespace testing

// No descriptor is held while a file waits for its round.
GatheredWrites::GatheredWrites(KeptFiles kept) : m_kept(std::move(kept)) {}

GatheredWrites::~GatheredWrites() {
  for (const Staged& staged : m_staged) DeleteFileW(staged.temporary.c_str());
}

Result<> GatheredWrites::Write(const std::filesystem::path& path, Bytes bytes) {
  const Result<Target> target = Find(path);
  if (!target || target->info) return WriteFileSafely(path, bytes, nullptr, m_kept);
  const StopsDeferred deferred;
  std::wstring temporary;
  Handle file = CreateBeside(target->name, L".", kTemporaryTag, kTemporaryEnding, &temporary);
  if (Result<> written = FillNew(file, temporary, bytes, false); !written) return written;
  if (m_staged.empty()) m_roundStarted = std::chrono::steady_clock::now();
  m_staged.push_back({path, target->name, temporary, nullptr});
  if (RoundDue()) PlaceRound();
  return {};
}

void GatheredWrites::PlaceRound() {
  const StopsDeferred deferred;
  std::vector<Failure>& failures = m_failures;
  // Every file on the disk first, then every name.
  std::vector<std::string> flushErrors;
  for (const Staged& staged : m_staged) {
    const Handle file(CreateFileW(staged.temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    flushErrors.push_back(file.Valid() && FlushFileBuffers(file.get()) ? std::string()
                                                                       : LastFailure().reason);
  }
  for (std::size_t i = 0; i < m_staged.size(); ++i) {
    const Staged& staged = m_staged[i];
    std::string why = flushErrors[i];
    if (why.empty() && !Move(staged.temporary.native(), staged.target.native())) {
      const DWORD error = GetLastError();
      why = PlacingFailure(error, staged.target.native()).reason;
      // Never over a file that came meanwhile: that one is written safely instead; so is
      // the file where the file system has no rename.
      if (CameMeanwhile(error) || LacksTheCall(error)) {
        Handle file(CreateFileW(staged.temporary.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        const std::optional<std::vector<std::byte>> content =
            file.Valid() ? ReadWhole(file.get()) : std::nullopt;
        file.Close();
        DeleteFileW(staged.temporary.c_str());
        why =
            content ? WriteFileSafely(staged.path, *content, nullptr, m_kept).Reason() : LastFailure().reason;
      }
    }
    DeleteFileW(staged.temporary.c_str());
    if (!why.empty()) failures.push_back({staged.path, why});
  }
  m_staged.clear();
}

}  // namespace tavorin::platform
