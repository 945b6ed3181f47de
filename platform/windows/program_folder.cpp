#include "platform/program_folder.h"

#include <windows.h>

namespace tavorin::platform {

std::filesystem::path ProgramFolder() {
  char name[MAX_PATH];
  const DWORD size = GetModuleFileNameA(nullptr, name, MAX_PATH);
  return std::filesystem::path(std::string(name, size)).parent_path();
}

}  // namespace tavorin::platform
