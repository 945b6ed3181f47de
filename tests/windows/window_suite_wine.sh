#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Qt Test window suite built for Windows (tavorin_window_tests.exe), run under Wine on
# the `windows` platform, on Xvfb with openbox, in a prefix with "MS Sans Serif" and Tahoma:
# every case a Windows build can run, the others named below with why. Its report goes to a
# file (a Qt Test report from Wine reaches no pipe) and is printed.
#   tests/windows/window_suite_wine.sh TESTS_EXE DEPLOYED_PROGRAM_DIR [QT_WINDOWS_PREFIX]
# The suite runs beside the deployed program's DLLs and plugins; Qt6Test.dll, which the
# program does not ship, is taken from the deployed folder or QT_WINDOWS_PREFIX/bin.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tests_exe=$(realpath "$1")
deploy=$(realpath "$2")
qt=${3:-}
program=$(find "$deploy" -maxdepth 2 -name tavorin.exe -print -quit)
[ -n "$program" ] || { echo "FAIL: no tavorin.exe in $deploy" >&2; exit 1; }

# Cases that cannot hold for a Windows build, by why.
declare -A skipped=(
  # The examples' folders of a Linux build tree and install.
  [theExamplesAreListedByPlace]=1 [anExampleOpensUnnamedAndItsSaveAsksWhere]=1 [exampleFolders]=1
  [examplesComeFromTheFirstFolderThatHoldsAny]=1
  # Run Linux's pdfinfo and pdftotext on the printed worksheet.
  [printWorksheetTakesSeveralFilesAndTellsTheOneThatFails]=1
  [printWorksheetFromTheDialogAsTheCommandLinePrintsIt]=1 [printWorksheetSaysAChartBeyondEveryPreset]=1
  # The icon is an SVG: there is no Qt Svg for Windows here.
  [theWindowHasTheProgramsIcon]=1
  # Linux's control font (the strike of ms_sans_serif.ttf) and the form's geometry in it: with
  # Windows' own "MS Sans Serif", taller and wider, the controls take more room and the chart
  # beside them starts taller (everyTextFitsItsControl checks that every text fits instead).
  [labelsMeasureAsInTheBitmapFont]=1 [theFiguresLeaveTheControlsInPlace]=1 [startUpState]=1
  [theWindowKeepsTheWholeChart]=1 [theWindowOpensInItsPlace]=1 [pasteFillsCellsAsOneChange]=1
  # Reckons the figures' width at the next scale from this one's, as the outline font of the
  # Linux build grows; Windows' fonts grow in steps of their own.
  [fullScreenProjection]=1
)

source "$here/window_wine_session.sh"
started=$SECONDS
run=$work/run
mkdir -p "$run"
cp -rs "$(dirname "$program")/." "$run/"
cp "$tests_exe" "$run/"
if [ ! -e "$run/Qt6Test.dll" ]; then
  [ -n "$qt" ] && [ -f "$qt/bin/Qt6Test.dll" ] || fail "no Qt6Test.dll in $deploy; name the Qt for Windows"
  cp "$qt/bin/Qt6Test.dll" "$run/"
fi
suite=$run/$(basename "$tests_exe")

mapfile -t all < <("$wine" "$suite" -functions 2>/dev/null | tr -d '\r' | sed -n 's/^\([A-Za-z_0-9]*\)()$/\1/p')
[ ${#all[@]} -gt 0 ] || fail "the suite lists no cases"
cases=()
for name in "${all[@]}"; do [ -n "${skipped[$name]:-}" ] || cases+=("$name"); done
report=$work/report.txt
status=0
(cd "$work" && "$wine" "$suite" "${cases[@]}" -o "$(windows_path "$report"),txt" >/dev/null 2>&1) || status=$?
[ -f "$report" ] || fail "no report (exit status $status)"
grep -v -E '^(QCRITICAL|QWARN|QDEBUG).*(DpiScaling|DpiAwareness)' "$report" | grep -E '^(FAIL|XPASS|SKIP)|^   (Loc|Actual|Expected)' || true
totals=$(grep '^Totals:' "$report") || fail "the report has no totals (exit status $status)"
echo "window suite under Wine: ${#cases[@]} of ${#all[@]} cases, ${#skipped[@]} left out; $totals ($((SECONDS - started)) s)"
[ "$status" = 0 ] || fail "$status case(s) failed"
