// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for tavorin.exe: writes the arguments it was started with, one a line, to
// %TEMP%\tavorin-stand-in.txt.
#include <cstdio>
#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t* argv[]) {
  const wchar_t* folder = _wgetenv(L"TEMP");
  const std::wstring name = std::wstring(folder ? folder : L".") + L"\\tavorin-stand-in.txt";
  std::FILE* file = _wfopen(name.c_str(), L"w, ccs=UTF-8");
  if (!file) return 1;
  for (int i = 1; i < argc; ++i) std::fwprintf(file, L"%ls\n", argv[i]);
  return std::fclose(file) == 0 ? 0 : 1;
}
