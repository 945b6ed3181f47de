// SPDX-License-Identifier: GPL-3.0-or-later
// The safe save and the gathered writes, once for every system: the system's own calls are
// in system_file.h's primitives.
#include "platform/safe_save.h"

#include "platform/stop_requests.h"
#include "platform/system_file.h"
#include "platform/test_hooks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <string_view>
#include <type_traits>

namespace tavorin::platform {

namespace {

using system::Error;
using system::Existing;
using system::File;
using system::Name;
using system::Place;
using system::PlaceRef;
using system::Temporary;

constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr std::size_t kNameMax = 255;      // bytes (POSIX) or UTF-16 units (Windows) of one name
constexpr std::size_t kRandomLength = 12;  // about 62 bits: no user names a file so by chance
constexpr std::string_view kBase36 = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporaryTag = ".tavorin-";
constexpr std::string_view kTemporaryEnding = ".tmp";
constexpr std::string_view kCopyTag = ".kopija-";
constexpr char kKeptReason[] = "to je ena od datotek, ki jih program bere, zato je ne prepiše";

std::array<std::atomic<int>, testing::kRefusedCalls> g_refused{};
std::atomic<const testing::SaveFaults*> g_faults{nullptr};

Name NameOf(std::string_view ascii) { return Name(ascii.begin(), ascii.end()); }

// kRandomLength random letters and digits.
Name RandomTag() {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> digit(0, kBase36.size() - 1);
  Name digits(kRandomLength, '0');
  for (auto& c : digits) c = static_cast<Name::value_type>(kBase36[digit(generator)]);
  return digits;
}

// Where a name may be cut without leaving half a character: not before a UTF-8
// continuation byte, not after a UTF-16 high surrogate.
template <typename Char>
bool CutsACharacter(const std::basic_string<Char>& name, std::size_t at) {
  if (at == 0 || at >= name.size()) return false;
  using Unit = std::make_unsigned_t<Char>;
  if constexpr (sizeof(Unit) == 1) {
    return (static_cast<Unit>(name[at]) & 0xC0U) == 0x80U;
  } else {
    const auto before = static_cast<Unit>(name[at - 1]);
    return before >= 0xD800U && before <= 0xDBFFU;
  }
}

// A name beside `target` that no file has yet, by chance: `prefix`, the target's name, `tag`,
// random, `ending`; the target's name cut short where the whole would be longer than a name
// may be.
Name NameBeside(const Name& target, std::string_view prefix, std::string_view tag, std::string_view ending) {
  std::size_t room =
      std::min(target.size(), kNameMax - prefix.size() - tag.size() - kRandomLength - ending.size());
  while (CutsACharacter(target, room)) --room;
  return NameOf(prefix) + target.substr(0, room) + NameOf(tag) + RandomTag() + NameOf(ending);
}

// Whether `name` is one this layer gives its temporaries: the prefix, a name, the tag,
// exactly kRandomLength letters or digits and the ending.
bool IsTemporaryName(const Name& name) {
  const Name prefix = NameOf(kTemporaryPrefix), tag = NameOf(kTemporaryTag),
             ending = NameOf(kTemporaryEnding);
  const std::size_t fixed = prefix.size() + tag.size() + kRandomLength + ending.size();
  if (name.size() <= fixed || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - ending.size(), ending.size(), ending) != 0) {
    return false;
  }
  const std::size_t digits = name.size() - ending.size() - kRandomLength;
  if (name.compare(digits - tag.size(), tag.size(), tag) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(digits),
                     name.end() - static_cast<std::ptrdiff_t>(ending.size()), [](auto c) {
                       const auto unit = static_cast<std::make_unsigned_t<Name::value_type>>(c);
                       return unit < 128 && kBase36.find(static_cast<char>(unit)) != std::string_view::npos;
                     });
}

void HalfDone(const testing::SaveFaults* faults) {
  if (faults && faults->halfDone) faults->halfDone();
}

// All of `bytes` at offset 0, in chunks; `halfDone` is called after the first of several.
// `reached`, if given, is how far the file was written, also on a failure.
Result<> WriteAll(const File& file, Bytes bytes, const testing::SaveFaults* halfDone,
                  std::size_t* reached = nullptr) {
  std::size_t ignored = 0;
  std::size_t& done = reached ? *reached : ignored;
  for (done = 0; done < bytes.size();) {
    const Result<std::size_t> written =
        system::WriteSome(file, bytes.subspan(done, std::min(kChunk, bytes.size() - done)), done);
    if (!written) return Failure{written.Reason()};
    if (*written == 0) return system::FailureOf(system::NoSpace());
    done += *written;
    if (halfDone && done < bytes.size()) {
      HalfDone(halfDone);
      halfDone = nullptr;
    }
  }
  return {};
}

// On the disk, and no longer than `bytes`.
Result<> WriteAndSync(const File& file, Bytes bytes, const testing::SaveFaults* halfDone,
                      std::size_t* reached = nullptr) {
  if (Result<> written = WriteAll(file, bytes, halfDone, reached); !written) return written;
  if (const Error error = system::CutTo(file, bytes.size())) return system::FailureOf(error);
  if (const Error error = system::Flush(file)) return system::FailureOf(error);
  return {};
}

// The whole content of an open file.
Result<std::vector<std::byte>> ReadWhole(const File& file) {
  std::vector<std::byte> content;
  for (;;) {
    const std::size_t start = content.size();
    content.resize(start + kChunk);
    const Result<std::size_t> count = system::ReadSome(file, std::span(content).subspan(start), start);
    content.resize(start + (count ? *count : 0));
    if (!count) return Failure{count.Reason()};
    if (*count == 0) return content;
  }
}

bool IsKept(const Existing& existing, const KeptFiles& kept) {
  return std::find(kept.begin(), kept.end(), existing.status.identity) != kept.end();
}

// Removes a temporary that did not take its name, whichever way the save leaves.
class Discarded final {
 public:
  Discarded(const Place& place, Temporary& temporary) : m_place(place), m_temporary(temporary) {}
  Discarded(const Discarded&) = delete;
  Discarded& operator=(const Discarded&) = delete;
  ~Discarded() { system::DropTemporary(m_place, m_temporary); }

 private:
  const Place& m_place;
  Temporary& m_temporary;
};

// Temporaries that a killed process left in the place's folder: ours, held by no process.
void RemoveLeftTemporaries(const Place& place) {
  for (const Name& name : system::Entries(place)) {
    if (IsTemporaryName(name)) system::RemoveIfLeft(place, name);
  }
}

// A new file under a name that has none, written in place: where the folder takes no
// temporary that a rename could name, or no rename. Removed again on a failure.
Result<> WriteNew(const Place& place, Bytes bytes, const testing::SaveFaults* faults) {
  Error error = 0;
  File file = system::CreateNew(place, system::NameOf(place), false, &error);
  if (!file.Valid()) return system::FailureOf(error);
  Result<> written = WriteAndSync(file, bytes, faults);
  if (written) {
    if (const Error closed = file.Close()) written = system::FailureOf(closed);
  }
  if (!written) {
    (void)file.Close();
    system::Remove(place, system::NameOf(place));
    return written;
  }
  system::SyncFolder(place);
  return {};
}

// A new file under a name that has none, given it only when whole and never over a file
// that came meanwhile: nothing then, to be saved as an old one.
std::optional<Result<>> PlaceNew(const Place& place, Bytes bytes, const testing::SaveFaults* faults,
                                 bool unnamed = true) {
  Temporary temporary;
  const Discarded discarded(place, temporary);
  if (const Error error = system::CreateTemporary(place, false, unnamed, &temporary)) {
    // A folder that takes no second file: the new one written under its own name.
    if (system::LacksTheCall(error)) return WriteNew(place, bytes, faults);
    return system::FailureOf(error);
  }
  if (Result<> written = WriteAndSync(temporary.file, bytes, nullptr); !written) return written;
  HalfDone(faults);
  if (const Error error = system::NameTemporary(place, temporary)) {
    // A file system that makes unnamed files but cannot name them: a named temporary.
    if (system::LacksTheCall(error) && unnamed) {
      system::DropTemporary(place, temporary);
      return PlaceNew(place, bytes, nullptr, false);
    }
    return system::FailureOf(error);
  }
  if (faults && faults->named) faults->named();
  if (const Error error = system::KeepTemporary(temporary)) return system::FailureOf(error);
  const Error error = system::NameWithoutReplacing(place, temporary);
  if (error == 0) {
    system::SyncFolder(place);
    return Result<>();
  }
  if (system::NameTaken(error)) return std::nullopt;
  // A file system without renames: written under its own name.
  if (system::LacksTheCall(error)) {
    system::DropTemporary(place, temporary);
    return WriteNew(place, bytes, nullptr);
  }
  return system::PlacingFailure(error, place);
}

// A new file that replaces the old one once whole and keeps what it was. Nothing where it
// could not be what the old one was, or the file system cannot put it in the old one's place:
// then the file is written in place.
std::optional<Result<>> Replace(const Place& place, const Existing& old, Bytes bytes,
                                const testing::SaveFaults* faults, bool unnamed = true) {
  if (system::HeldElsewhere(place)) return std::nullopt;
  Temporary temporary;
  const Discarded discarded(place, temporary);
  if (system::CreateTemporary(place, true, unnamed, &temporary) != 0) return std::nullopt;
  if (!system::TakeOver(place, temporary, old)) return std::nullopt;
  if (Result<> written = WriteAndSync(temporary.file, bytes, nullptr); !written) return written;
  HalfDone(faults);
  if (const Error error = system::NameTemporary(place, temporary)) {
    if (system::LacksTheCall(error) && unnamed) {
      system::DropTemporary(place, temporary);
      return Replace(place, old, bytes, nullptr, false);
    }
    return system::FailureOf(error);
  }
  if (faults && faults->named) faults->named();
  if (const Error error = system::KeepTemporary(temporary)) return system::FailureOf(error);
  std::optional<Result<>> replaced = system::ReplaceWith(place, temporary);
  if (replaced && *replaced) system::SyncFolder(place);
  return replaced;
}

// Over the old content of the file itself, which keeps everything else it had. The old
// content stays in memory and, where the folder allows, in a copy beside the file that
// outlives even a crash; any failure puts it back.
Result<> WriteInPlace(const Place& place, Bytes bytes, const testing::SaveFaults* faults,
                      const KeptFiles& kept) {
  Existing existing;
  Error error = 0;
  const File file = system::OpenInPlace(place, &existing, &error);
  if (!file.Valid()) return system::FailureOf(error);
  if (!existing.notRegular.empty()) return Failure{existing.notRegular};
  // Looked at again on the file opened: the name may lead to another meanwhile.
  if (IsKept(existing, kept)) return Failure{kKeptReason};
  const Result<std::vector<std::byte>> old = ReadWhole(file);
  if (!old) return Failure{old.Reason()};

  Name copy = NameBeside(system::NameOf(place), "", kCopyTag, "");
  {
    File copyFile = system::CreateNew(place, copy, true, &error);
    if (!copyFile.Valid()) {
      copy.clear();
    } else if (!WriteAndSync(copyFile, *old, nullptr) || copyFile.Close() != 0) {
      (void)copyFile.Close();
      system::Remove(place, copy);
      copy.clear();
    }
  }
  const auto dropCopy = [&] {
    if (!copy.empty()) system::Remove(place, copy);
  };

  std::size_t reached = 0;
  const Result<> written = WriteAndSync(file, bytes, faults, &reached);
  if (written) {
    dropCopy();
    return {};
  }
  std::string why = written.Reason();
  // Only what was overwritten goes back, then the old length: under a file-size limit
  // below the old file's size, the rest could not be written again.
  const auto restore = [&] {
    const Bytes changed = Bytes(*old).first(std::min(reached, old->size()));
    return WriteAll(file, changed, nullptr) && system::CutTo(file, old->size()) == 0 &&
           system::Flush(file) == 0;
  };
  if (restore()) {
    dropCopy();
    why += "; stara vsebina je ostala, kot je bila";
  } else if (!copy.empty()) {
    why += "; stara vsebina je v »" + system::Shown(place, copy) + "«";
  } else {
    why += "; stare vsebine ni bilo mogoče vrniti";
  }
  return Failure{why};
}

Result<> WriteExisting(const Place& place, const Existing& existing, Bytes bytes,
                       const testing::SaveFaults* faults, const KeptFiles& kept) {
  // By its type, before anything opens it: a FIFO or a device may block or act.
  if (!existing.notRegular.empty()) return Failure{existing.notRegular};
  if (IsKept(existing, kept)) return Failure{kKeptReason};
  if (std::string why = system::WriteRefusal(place, existing); !why.empty()) return Failure{why};
  // A file of several names is written in place, so that every name shows the new content.
  if (existing.status.links == 1) {
    if (std::optional<Result<>> replaced = Replace(place, existing, bytes, faults)) return *replaced;
  }
  return WriteInPlace(place, bytes, faults, kept);
}

Result<> WriteAt(const Place& place, Bytes bytes, const testing::SaveFaults* faults, const KeptFiles& kept) {
  Result<std::optional<Existing>> existing = system::LookAt(place);
  if (!existing) return Failure{existing.Reason()};
  if (!*existing) {
    if (std::optional<Result<>> placed = PlaceNew(place, bytes, faults)) return *placed;
    // A file came meanwhile: it is saved as an old one.
    existing = system::LookAt(place);
    if (!existing) return Failure{existing.Reason()};
    if (!*existing) return system::FailureOf(system::NoSuchFile());
    faults = nullptr;
  }
  return WriteExisting(place, **existing, bytes, faults, kept);
}

Result<> Save(const std::filesystem::path& path, Bytes bytes, const testing::SaveFaults* faults,
              const KeptFiles& kept) {
  const StopsDeferred deferred;
  const Result<PlaceRef> place = system::Reach(path);
  if (!place) return Failure{place.Reason()};
  RemoveLeftTemporaries(**place);
  return WriteAt(**place, bytes, faults, kept);
}

}  // namespace

namespace system {

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    (void)Close();
    m_handle = other.Release();
  }
  return *this;
}

Name TemporaryNameBeside(const Name& target) {
  return NameBeside(target, kTemporaryPrefix, kTemporaryTag, kTemporaryEnding);
}

Error RefusedByTest(testing::RefusedCall call) { return g_refused[static_cast<std::size_t>(call)].load(); }

}  // namespace system

namespace testing {

void RefuseForTests(RefusedCall call, int error) { g_refused[static_cast<std::size_t>(call)] = error; }
void SetSaveFaults(const SaveFaults* faults) { g_faults = faults; }

}  // namespace testing

Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const KeptFiles& kept) {
  return Save(path, bytes, g_faults.load(), kept);
}

GatheredWrites::GatheredWrites(KeptFiles kept) : m_kept(std::move(kept)) {
  if (const std::optional<std::size_t> limit = system::StagingLimit())
    m_roundFiles = std::clamp<std::size_t>(*limit, 1, kGatheredRoundFiles);
}

GatheredWrites::~GatheredWrites() {
  for (const auto& staged : m_staged) system::DropTemporary(*staged->place, staged->temporary);
}

Result<> GatheredWrites::Write(const std::filesystem::path& path, Bytes bytes) {
  const StopsDeferred deferred;
  Result<PlaceRef> place = system::Reach(path);
  if (!place) return platform::Failure{place.Reason()};
  // Looked through once a folder in a batch, and held open once for all its files.
  if (const std::optional<FileIdentity> folder = system::FolderIdentity(**place)) {
    const std::pair<std::uint64_t, std::uint64_t> identity{folder->volume, folder->file};
    if (m_looked.insert(identity).second) RemoveLeftTemporaries(**place);
    std::shared_ptr<void>& open = m_folders[identity];
    if (open)
      system::ShareFolder(**place, *std::static_pointer_cast<Place>(open));
    else
      open = *place;
  }
  const Result<std::optional<Existing>> existing = system::LookAt(**place);
  if (!existing || *existing) return WriteAt(**place, bytes, nullptr, m_kept);
  auto staged = std::make_unique<system::Staged>();
  staged->path = path;
  staged->place = *place;
  Temporary& temporary = staged->temporary;
  Error error = system::CreateTemporary(**place, false, false, &temporary);
  if (system::OutOfHandles(error) && !m_staged.empty()) {
    // The handles ran out all the same (others hold some): this round first.
    PlaceRound();
    error = system::CreateTemporary(**place, false, false, &temporary);
  }
  if (error != 0) {
    // A folder that takes no second file: written under its own name at once.
    if (system::LacksTheCall(error)) return WriteNew(**place, bytes, nullptr);
    return system::FailureOf(error);
  }
  Result<> written = WriteAll(temporary.file, bytes, nullptr);
  if (written) {
    if (const Error kept = system::KeepTemporary(temporary)) written = system::FailureOf(kept);
  }
  if (!written) {
    system::DropTemporary(**place, temporary);
    return written;
  }
  if (m_staged.empty()) m_roundStarted = std::chrono::steady_clock::now();
  m_staged.push_back(std::move(staged));
  if (RoundDue()) PlaceRound();
  return {};
}

void GatheredWrites::PlaceRound() {
  const StopsDeferred deferred;
  // Every file on the disk first, then every name.
  const std::vector<std::string> syncErrors = system::SyncStaged(m_staged);
  for (std::size_t i = 0; i < m_staged.size(); ++i) {
    system::Staged& staged = *m_staged[i];
    const Place& place = *staged.place;
    std::string why = syncErrors[i];
    if (why.empty()) {
      const Error error = system::NameWithoutReplacing(place, staged.temporary);
      if (error == 0) continue;
      why = system::PlacingFailure(error, place).reason;
      // A file that came meanwhile is written safely instead; so is the picture where the
      // file system has no rename at all.
      if (system::NameTaken(error) || system::LacksTheCall(error)) {
        Error opened = 0;
        const File file = system::OpenToRead(place, staged.temporary.name, &opened);
        const Result<std::vector<std::byte>> content =
            file.Valid() ? ReadWhole(file) : Result<std::vector<std::byte>>(system::FailureOf(opened));
        why = content ? Save(staged.path, *content, nullptr, m_kept).Reason() : content.Reason();
      }
    }
    system::DropTemporary(place, staged.temporary);
    if (!why.empty()) m_failures.push_back({staged.path, why});
  }
  // The new names on the disk too.
  for (const auto& [identity, folder] : m_folders)
    system::SyncFolder(*std::static_pointer_cast<Place>(folder));
  m_staged.clear();
  m_folders.clear();
}

}  // namespace tavorin::platform
