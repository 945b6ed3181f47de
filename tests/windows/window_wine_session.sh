# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window tests of the Windows program under Wine: the openbox session of the
# Linux window tests (tests/openbox_session.sh: Xvfb, openbox, `work`, `fail`), `wine`, and a
# prefix with the fonts a school PC has ("MS Sans Serif" and Tahoma of fonts-wine). WINEPREFIX,
# when set, is used as it is; otherwise a prefix of its own is made in `work` and ended.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "FAIL: no wine64 (scripts/install-deps.sh windows)" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../openbox_session.sh"
own_prefix=
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/prefix
  own_prefix=1
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# Wine's programs end before the X server they draw on, and an own prefix's wineserver too.
end_wine() {
  [ -z "$own_prefix" ] || { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf "$WINEPREFIX"; } || true
}
trap 'end_wine; cleanup' EXIT
[ -d "$WINEPREFIX/drive_c/windows" ] || "$wine" wineboot -i >/dev/null 2>&1 || fail "no Wine prefix in $WINEPREFIX"
for font in sserife.fon tahoma.ttf; do
  cp /usr/share/wine/fonts/$font "$WINEPREFIX/drive_c/windows/Fonts/" || fail "no $font (package fonts-wine)"
done
[ -z "$own_prefix" ] || wineserver -w 2>/dev/null || true
# A Linux path as Wine's Windows programs take it.
windows_path() { echo "Z:${1//\//\\}"; }
