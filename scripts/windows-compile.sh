#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program unit compiled for Windows: x86_64-w64-mingw32-g++-posix -fsyntax-only with
# the defines and include folders the unit has in the native build in BUILD_DIR (its
# Designer header too), Qt's headers taking their Windows branches; platform/'s Windows
# sources in place of its POSIX ones. Prints each unit's result and fails if one fails.
# Usage: windows-compile.sh [BUILD_DIR [UNIT.cpp ...]] (all units when none is named).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
jobs=${JOBS:-2}
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || { echo "windows-compile: no $cxx (scripts/install-deps.sh windows)" >&2; exit 1; }
# ui_main_window.h, which main_window.cpp includes.
cmake --build "$build" --target tavorin_window_autogen >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build" "$work" "$@" <<'PYTHON'
import json, pathlib, shlex, subprocess, sys
build, work = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2])
only = {pathlib.Path(name).resolve() for name in sys.argv[3:]}
PROGRAM = {"platform", "base", "chart", "lesson", "document", "chart_file", "pictures", "cli", "window", "app"}
root = pathlib.Path.cwd()
commands = {pathlib.Path(e["file"]).resolve(): shlex.split(e["command"])
            for e in json.load(open(build / "compile_commands.json"))}
units = [root / name for name in subprocess.run(["git", "ls-files", "*.cpp"], capture_output=True,
                                                 text=True, check=True).stdout.split()]
units += [p for p in (root / "platform" / "windows").glob("*.cpp") if p not in units]
def keep(words):
    flags, i = [], 0
    while i < len(words):
        w = words[i]
        if w in ("-I", "-isystem"):
            w, i = w + words[i + 1], i + 1
        if w.startswith("-isystem") and w.endswith("mkspecs/linux-g++"):
            w = w.replace("linux-g++", "win32-g++")
        if w.startswith(("-D", "-I", "-isystem", "-std=", "-W")):
            flags.append(w if not w.startswith("-isystem") or w == "-isystem" else "-isystem" + w[8:])
        i += 1
    return flags
lines = []
for unit in sorted(set(units)):
    relative = unit.relative_to(root)
    # The program's folders (docs/architecture.md), not tests, benchmarks, fuzzers or tools.
    if relative.parts[0] not in PROGRAM or relative.parts[:2] == ("platform", "posix"):
        continue
    if only and unit not in only:
        continue
    # The Windows sources take the flags of the platform library's own units.
    model = unit if unit in commands else next(
        (f for f in commands if f.parts[-3:-1] == ("platform", "posix")), None)
    if model is None or model not in commands:
        sys.exit(f"windows-compile: {relative} is in no compile command of {build}")
    lines.append(json.dumps([str(relative)] + keep(commands[model][1:])))
(work / "units").write_text("\n".join(lines) + "\n")
PYTHON

compile_one() {
  python3 -c 'import json,sys; print("\0".join(json.loads(sys.argv[1])), end="")' "$1" | {
    mapfile -d '' args
    unit=${args[0]}
    log="$WORK/$(echo "$unit" | tr / _).log"
    if "$CXX" -fsyntax-only "${args[@]:1}" "$unit" >"$log" 2>&1; then
      echo "ok    $unit"
      sed 's/^/      /' "$log" | head -40  # its warnings
    else
      echo "FAIL  $unit"
      sed 's/^/      /' "$log" | head -40
    fi
  }
}
export -f compile_one
export WORK="$work" CXX="$cxx"
start=$(date +%s)
tr '\n' '\0' <"$work/units" | xargs -0 -P "$jobs" -I{} bash -c 'compile_one "$1"' _ {} | tee "$work/results"
total=$(grep -c '^\(ok\|FAIL\)' "$work/results")
failed=$(grep -c '^FAIL' "$work/results" || true)
echo "windows-compile: $((total - failed)) of $total units compile with $cxx ($(($(date +%s) - start)) s)"
[ "$failed" -eq 0 ]

# The step itself, on a whole run: a POSIX call planted in a program unit, its header
# included (MinGW has unistd.h, but no readlink), must fail it.
[ $# -eq 0 ] || exit 0
model=chart_file/file_names.cpp
planted="$work/planted.cpp"
{ echo '#include <unistd.h>'; cat "$model"
  echo 'long Planted(char* name) { return readlink("/proc/self/exe", name, 8); }'; } >"$planted"
flags=$(grep -F "[\"$model\"" "$work/units")
if compile_one "$(python3 -c 'import json,sys; u=json.loads(sys.argv[1]); u[0]=sys.argv[2]; print(json.dumps(u))' \
      "$flags" "$planted")" | grep -q "readlink.*not declared"; then
  echo "windows-compile: a readlink() call planted in $model fails the step, as it must"
else
  echo "windows-compile: a readlink() call planted in $model was not caught" >&2
  exit 1
fi
