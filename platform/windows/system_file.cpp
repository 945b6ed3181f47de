// SPDX-License-Identifier: GPL-3.0-or-later
// The safe save's calls on Windows: wide calls on full paths.
#include "platform/system_file.h"

#include "platform/test_hooks.h"
#include "platform/windows/windows_file.h"

#include <algorithm>

namespace tavorin::platform::system {

using windows::Handle;

struct Place {
  std::wstring folder;  // full, with its last backslash
  Name name;
  std::wstring Full(const Name& entry) const { return folder + entry; }
};

namespace {

constexpr char kReadOnly[] = "datoteka je samo za branje";

HANDLE Of(const File& file) { return reinterpret_cast<HANDLE>(file.get()); }
Error Last() { return static_cast<Error>(GetLastError()); }

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// False with the error a test set for a rename; true where the rename is to be made.
bool RenameAllowed() {
  const int refused = RefusedByTest(testing::RefusedCall::Rename);
  if (refused != 0) SetLastError(static_cast<DWORD>(refused));
  return refused == 0;
}

// Never over a file: an existing name fails.
BOOL Move(const std::wstring& from, const std::wstring& to) {
  return RenameAllowed() && MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
}

bool MarkForDeletion(const File& file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove;
  return SetFileInformationByHandle(Of(file), FileDispositionInfo, &disposition, sizeof disposition);
}

// Whether another program has `target` open in a way that keeps a new file from its name:
// ReplaceFileW then says ERROR_SHARING_VIOLATION and MoveFileExW ERROR_ACCESS_DENIED.
bool HeldOpen(const std::wstring& target) {
  const Handle file(CreateFileW(target.c_str(), DELETE, windows::kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return !file.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

Existing ExistingOf(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
  return {windows::StatusFrom(info), windows::NotRegularReason(file, info)};
}

}  // namespace

const std::intptr_t File::kNone = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);

Error File::Close() {
  const HANDLE handle = reinterpret_cast<HANDLE>(Release());
  return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) ? 0 : Last();
}

Failure FailureOf(Error error) { return windows::FailureOf(static_cast<DWORD>(error)); }

bool LacksTheCall(Error error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_CALL_NOT_IMPLEMENTED;
}

bool NameTaken(Error error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }
bool OutOfHandles(Error error) { return error == ERROR_TOO_MANY_OPEN_FILES; }
Error NoSuchFile() { return ERROR_FILE_NOT_FOUND; }
Error NoSpace() { return ERROR_DISK_FULL; }

Result<PlaceRef> Reach(const std::filesystem::path& path) {
  Result<std::wstring> full = windows::FullPath(path);
  if (!full) return Failure{full.Reason()};
  std::wstring target = *full;
  // A link's name stays a link: the file it leads to is the one saved.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    const Handle file = windows::OpenToLookAt(target);
    if (!file.Valid()) return windows::LastFailure();
    std::wstring final(32768, L'\0');
    const DWORD size = GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED);
    if (size == 0 || size >= final.size()) return windows::LastFailure();
    final.resize(size);
    target = final;
  }
  const std::size_t cut = target.rfind(L'\\') + 1;
  return std::make_shared<Place>(Place{target.substr(0, cut), target.substr(cut)});
}

const Name& NameOf(const Place& place) { return place.name; }
std::string Shown(const Place& place, const Name& name) { return windows::PathText(place.Full(name)); }
// Nothing is held open a folder here, and every rename is written through.
std::optional<FileIdentity> FolderIdentity(const Place&) { return std::nullopt; }
void ShareFolder(Place&, const Place&) {}
void SyncFolder(const Place&) {}
// A save's temporary goes with its handle, also when the process is killed; a batch's waits
// for its round without one, so that no other run could tell it from one left behind.
std::vector<Name> Entries(const Place&) { return {}; }
void RemoveIfLeft(const Place&, const Name&) {}
void Remove(const Place& place, const Name& name) { DeleteFileW(place.Full(name).c_str()); }

Result<std::optional<Existing>> LookAt(const Place& place) {
  const Handle file = windows::OpenToLookAt(place.Full(place.name));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::optional<Existing>();
    return windows::FailureOf(error);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return windows::LastFailure();
  return std::optional<Existing>(ExistingOf(file.get(), info));
}

std::string WriteRefusal(const Place&, const Existing& existing) {
  // The attribute, checked here: Wine run as root opens such a file for writing all the same.
  return (existing.status.mode & 0200) == 0 ? kReadOnly : "";
}

Result<std::size_t> WriteSome(const File& file, std::span<const std::byte> bytes, std::uint64_t offset) {
  OVERLAPPED at = At(offset);
  DWORD written = 0;
  const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
  if (!WriteFile(Of(file), bytes.data(), size, &written, &at)) return windows::LastFailure();
  return std::size_t{written};
}

Result<std::size_t> ReadSome(const File& file, std::span<std::byte> buffer, std::uint64_t offset) {
  OVERLAPPED at = At(offset);
  DWORD count = 0;
  const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1U << 30));
  if (!ReadFile(Of(file), buffer.data(), size, &count, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return std::size_t{0};
    return windows::LastFailure();
  }
  return std::size_t{count};
}

Error CutTo(const File& file, std::uint64_t size) {
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(Of(file), end, nullptr, FILE_BEGIN) && SetEndOfFile(Of(file)) ? 0 : Last();
}

Error Flush(const File& file) { return FlushFileBuffers(Of(file)) ? 0 : Last(); }

File CreateNew(const Place& place, const Name& name, bool, Error* error) {
  // CREATE_NEW follows no link planted under the name: an existing name fails. The folder's
  // access list, in the user's profile, keeps a file the user's.
  File file(reinterpret_cast<std::intptr_t>(
      CreateFileW(place.Full(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
  *error = file.Valid() ? 0 : Last();
  return file;
}

File OpenInPlace(const Place& place, Existing* existing, Error* error) {
  // Others may go on reading it, but not writing.
  File file(reinterpret_cast<std::intptr_t>(
      CreateFileW(place.Full(place.name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.Valid() || !GetFileInformationByHandle(Of(file), &info)) {
    *error = Last();
    return File();
  }
  *existing = ExistingOf(Of(file), info);
  return file;
}

File OpenToRead(const Place& place, const Name& name, Error* error) {
  File file(
      reinterpret_cast<std::intptr_t>(CreateFileW(place.Full(name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  *error = file.Valid() ? 0 : Last();
  return file;
}

// Always named; removed with its handle, also when the process is killed, until kept.
Error CreateTemporary(const Place& place, bool, bool, Temporary* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Error error = 0;
    temporary->name = TemporaryNameBeside(place.name);
    temporary->file = CreateNew(place, temporary->name, false, &error);
    if (temporary->file.Valid()) {
      // Where the file system cannot, DropTemporary removes it instead.
      temporary->goesWithFile = MarkForDeletion(temporary->file, true);
      return 0;
    }
    temporary->name.clear();
    if (!NameTaken(error)) return error;
  }
  return ERROR_FILE_EXISTS;
}

// ReplaceFileW gives the new file the old one's attributes and access list.
bool TakeOver(const Place&, Temporary&, const Existing&) { return true; }
Error NameTemporary(const Place&, Temporary&) { return 0; }

Error KeepTemporary(Temporary& temporary) {
  if (temporary.goesWithFile && !MarkForDeletion(temporary.file, false)) return Last();
  temporary.goesWithFile = false;
  return temporary.file.Close();
}

void DropTemporary(const Place& place, Temporary& temporary) {
  if (temporary.file.Valid()) {
    if (!temporary.goesWithFile) MarkForDeletion(temporary.file, true);
    (void)temporary.file.Close();
  }
  if (!temporary.name.empty()) DeleteFileW(place.Full(temporary.name).c_str());
  temporary.name.clear();
  temporary.goesWithFile = false;
}

// ReplaceFileW would fail on it, and Wine's leaves a file of its own behind.
bool HeldElsewhere(const Place& place) { return HeldOpen(place.Full(place.name)); }

std::optional<Result<>> ReplaceWith(const Place& place, Temporary& temporary) {
  const std::wstring target = place.Full(place.name), from = place.Full(temporary.name);
  if (RenameAllowed() && ReplaceFileW(target.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr)) {
    temporary.name.clear();
    return Result<>();
  }
  if (GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
    // Held open without delete sharing, or not to be replaced by this user: in place.
    return std::nullopt;
  }
  // The old file is gone and the new one still has its temporary name.
  if (Move(from, target)) {
    temporary.name.clear();
    return Result<>();
  }
  const Failure failure = PlacingFailure(Last(), place);
  temporary.name.clear();  // kept: it is the only content left
  return Failure{failure.reason + "; nova vsebina je v »" + windows::PathText(from) + "«"};
}

Error NameWithoutReplacing(const Place& place, Temporary& temporary) {
  if (!Move(place.Full(temporary.name), place.Full(place.name))) return Last();
  temporary.name.clear();
  return 0;
}

Failure PlacingFailure(Error error, const Place& place) {
  if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) && HeldOpen(place.Full(place.name)))
    return windows::FailureOf(ERROR_SHARING_VIOLATION);
  return FailureOf(error);
}

// No handle is held while a file waits for its round.
std::optional<std::size_t> StagingLimit() { return std::nullopt; }

std::vector<std::string> SyncStaged(std::span<const std::unique_ptr<Staged>> staged) {
  std::vector<std::string> errors;
  for (const auto& file : staged) {
    const std::wstring name = file->place->Full(file->temporary.name);
    const Handle opened(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    errors.push_back(opened.Valid() && FlushFileBuffers(opened.get()) ? std::string()
                                                                      : windows::LastFailure().reason);
  }
  return errors;
}

std::optional<std::uint32_t> UserId() { return std::nullopt; }

}  // namespace tavorin::platform::system
