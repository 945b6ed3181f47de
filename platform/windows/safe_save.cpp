// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safe_save.h"

#include "platform/windows/windows_file.h"

#include <algorithm>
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

// A 32-bit random number in base 36.
std::wstring RandomTag() {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uint32_t value = static_cast<std::uint32_t>(generator());
  std::wstring digits;
  do {
    digits.insert(digits.begin(), L"0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
    value /= 36;
  } while (value != 0);
  return digits;
}

// A name beside `target` that no file has yet: `prefix`, the target's name, `tag`, random;
// the target's name cut short where the whole would be longer than a name may be.
std::wstring NameBeside(const std::wstring& target, const wchar_t* prefix, const wchar_t* tag) {
  constexpr std::size_t kNameMax = 255;  // UTF-16 units
  constexpr std::size_t kRandomMax = 7;  // a 32-bit number in base 36
  const std::size_t start = target.rfind(L'\\') + 1;
  const std::wstring prefixText(prefix), tagText(tag);
  std::size_t room = std::min(target.size() - start, kNameMax - prefixText.size() - tagText.size() - kRandomMax);
  // Never half a character.
  if (room > 0 && room < target.size() - start && IS_HIGH_SURROGATE(target[start + room - 1])) --room;
  return target.substr(0, start) + prefixText + target.substr(start, room) + tagText + RandomTag();
}

// A new file beside `target` with a name of its own, open for writing.
Handle CreateBeside(const std::wstring& target, const wchar_t* prefix, const wchar_t* tag, std::wstring* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = NameBeside(target, prefix, tag);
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
    m_file = CreateBeside(target, L".", L".tavorin-", &m_name).Release();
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
    const DWORD size =
        GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (size == 0 || size >= final.size()) return LastFailure();
    final.resize(size);
    target.name = final;
  }
  return target;
}

// A new file under a name that has none: moved there only when whole, never over a file.
// Nothing where a file came meanwhile.
std::optional<Result<>> PlaceNew(Temporary& temporary, const std::wstring& target) {
  if (!temporary.Keep()) return LastFailure();
  if (MoveFileExW(temporary.name().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    temporary.Placed();
    return Result<>();
  }
  const DWORD error = GetLastError();
  if (CameMeanwhile(error)) return std::nullopt;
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
  if (ReplaceFileW(target.c_str(), temporary.name().c_str(), nullptr, 0, nullptr, nullptr)) {
    temporary.Placed();
    return Result<>();
  }
  const DWORD error = GetLastError();
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
    // The old file is gone and the new one still has its temporary name.
    if (MoveFileExW(temporary.name().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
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
Result<> WriteInPlace(const std::wstring& target, Bytes bytes, const SaveFaults* faults) {
  // Others may go on reading it, but not writing.
  const Handle file(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return LastFailure();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return LastFailure();
  if (std::string why = windows::NotRegularReason(file.get(), info); !why.empty()) return Failure{why};
  const std::optional<std::vector<std::byte>> old = ReadWhole(file.get());
  if (!old) return LastFailure();

  std::wstring copy;
  {
    Handle copyFile = CreateBeside(target, L"", L".kopija-", &copy);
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

Result<> WriteExisting(const Target& target, Bytes bytes, const SaveFaults* faults) {
  // Checked here: Wine run as root opens such a file for writing all the same.
  if (target.info->dwFileAttributes & FILE_ATTRIBUTE_READONLY) return Failure{kReadOnlyReason};
  if (target.info->nNumberOfLinks == 1) {
    if (std::optional<Result<>> replaced = Replace(target.name, bytes, faults)) return *replaced;
  }
  return WriteInPlace(target.name, bytes, faults);
}

}  // namespace

Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const SaveFaults* faults) {
  const Result<Target> target = Find(path);
  if (!target) return Failure{target.Reason()};
  if (target->info) return WriteExisting(*target, bytes, faults);
  Temporary temporary;
  if (Result<> created = temporary.Create(target->name); !created) return created;
  if (Result<> written = WriteAndFlush(temporary.get(), bytes, nullptr); !written) return written;
  HalfDone(faults);
  if (std::optional<Result<>> placed = PlaceNew(temporary, target->name)) return *placed;
  // A file came meanwhile: it is saved as an old one.
  const Result<Target> now = Find(path);
  if (!now) return Failure{now.Reason()};
  if (!now->info) return FailureOf(ERROR_FILE_NOT_FOUND);
  return WriteExisting(*now, bytes, nullptr);
}

GatheredWrites::~GatheredWrites() {
  for (const Staged& staged : m_staged) DeleteFileW(staged.temporary.c_str());
}

Result<> GatheredWrites::Write(const std::filesystem::path& path, Bytes bytes) {
  const Result<Target> target = Find(path);
  if (!target || target->info) return WriteFileSafely(path, bytes);
  std::wstring temporary;
  Handle file = CreateBeside(target->name, L".", L".tavorin-", &temporary);
  if (!file.Valid()) return LastFailure();
  Result<> written = WriteAll(file.get(), bytes, nullptr);
  if (written && !file.Close()) written = LastFailure();
  if (!written) {
    file.Close();
    DeleteFileW(temporary.c_str());
    return written;
  }
  if (m_staged.empty()) m_roundStarted = std::chrono::steady_clock::now();
  m_staged.push_back({path, target->name, temporary, nullptr});
  if (RoundDue()) PlaceRound();
  return {};
}

void GatheredWrites::PlaceRound() {
  std::vector<Failure>& failures = m_failures;
  // Every file on the disk first, then every name.
  std::vector<std::string> flushErrors;
  for (const Staged& staged : m_staged) {
    const Handle file(CreateFileW(staged.temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    flushErrors.push_back(file.Valid() && FlushFileBuffers(file.get()) ? std::string() : LastFailure().reason);
  }
  for (std::size_t i = 0; i < m_staged.size(); ++i) {
    const Staged& staged = m_staged[i];
    std::string why = flushErrors[i];
    if (why.empty() && !MoveFileExW(staged.temporary.c_str(), staged.target.c_str(), MOVEFILE_WRITE_THROUGH)) {
      const DWORD error = GetLastError();
      why = PlacingFailure(error, staged.target.native()).reason;
      // Never over a file that came meanwhile: that one is written safely instead.
      if (CameMeanwhile(error)) {
        const Handle file(CreateFileW(staged.temporary.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        const std::optional<std::vector<std::byte>> content =
            file.Valid() ? ReadWhole(file.get()) : std::nullopt;
        why = content ? WriteFileSafely(staged.path, *content).Reason() : LastFailure().reason;
      }
    }
    DeleteFileW(staged.temporary.c_str());
    if (!why.empty()) failures.push_back({staged.path, why});
  }
  m_staged.clear();
}

}  // namespace tavorin::platform
