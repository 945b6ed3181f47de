// SPDX-License-Identifier: GPL-3.0-or-later
// The private file's policy, once for every system; the folder's calls are the system's.
#include "platform/private_folder.h"

#include "platform/regular_file.h"
#include "platform/system_file.h"

namespace tavorin::platform {

namespace system {

std::string NotPrivateReason(const FileStatus& status, bool folder) {
  if (status.owner != UserId()) return folder ? "mapa ni tvoja" : "datoteka ni tvoja";
  constexpr std::uint32_t kOthersWrite = 022;
  if ((status.mode & kOthersWrite) != 0)
    return folder ? "vanjo lahko pišejo tudi drugi" : "spreminjajo jo lahko tudi drugi";
  return {};
}

}  // namespace system

Result<std::vector<std::byte>> ReadPrivateFile(const std::filesystem::path& path, std::uint64_t limit) {
  RegularFile file;
  if (Result<> opened = file.Open(path, RegularFile::Links::Refused); !opened)
    return Failure{opened.Reason()};
  if (std::string why = system::NotPrivateReason(file.Status(), false); !why.empty()) return Failure{why};
  constexpr char kTooLarge[] = "datoteka je prevelika";
  if (file.Status().size > limit) return Failure{kTooLarge};
  // No further than the limit, whatever the file grows to meanwhile.
  std::vector<std::byte> bytes(static_cast<std::size_t>(file.Status().size) + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const Result<std::size_t> count = file.Read(std::span(bytes).subspan(filled));
    if (!count) return Failure{count.Reason()};
    if (*count == 0) break;
    filled += *count;
    if (filled > limit) return Failure{kTooLarge};
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace tavorin::platform
