#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The deployed Windows program's folder holds every DLL that anything in it imports, but for
# Windows' own (packaging/windows/system-dlls.txt), as objdump reads the imports; nothing of
# the build machine's: no zlib1.dll (zlib is inside the program) and no D3Dcompiler_47.dll.
# One C++ runtime in the process: the program and its console twin import libstdc++-6.dll, the one Qt uses, rather than each holding a copy of its own.
# Usage: imports.sh DEPLOY_FOLDER SOURCE_DIR
set -euo pipefail
deploy=$(realpath "$1")
system_dlls=$2/packaging/windows/system-dlls.txt
objdump=x86_64-w64-mingw32-objdump
fail=0
lower() { tr '[:upper:]' '[:lower:]'; }
shipped=$(find "$deploy" -maxdepth 1 -iname '*.dll' -printf '%f\n' | lower)
known=$(grep -v '^#' "$system_dlls" | lower)
checked=0
while IFS= read -r -d '' file; do
  checked=$((checked + 1))
  while read -r dll; do
    name=$(lower <<<"$dll")
    if ! grep -qxF "$name" <<<"$shipped"$'\n'"$known" && [[ $name != api-ms-win-* ]]; then
      echo "FAIL  ${file#"$deploy"/} imports $dll, which is neither shipped nor Windows' own"
      fail=1
    fi
  done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$deploy" \( -iname '*.exe' -o -iname '*.com' -o -iname '*.dll' \) -print0)
for dll in zlib1.dll d3dcompiler_47.dll; do
  if grep -qxF "$dll" <<<"$shipped"; then echo "FAIL  $dll is shipped"; fail=1; fi
done
for file in tavorin.exe tavorin.com; do
  if ! grep -qF 'DLL Name: libstdc++-6.dll' <<<"$("$objdump" -p "$deploy/$file")"; then
    echo "FAIL  $file does not use Qt's C++ runtime libstdc++-6.dll (a second one inside it?)"
    fail=1
  fi
done
[ "$fail" = 0 ] && echo "imports: every import of the $checked programs and DLLs in $deploy is shipped or Windows' own; one C++ runtime"
exit "$fail"
