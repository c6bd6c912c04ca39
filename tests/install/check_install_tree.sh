#!/usr/bin/env bash
# Installs the build into a DESTDIR under a prefix of its own and checks what a desktop and a
# packager rely on: the layout, the desktop entry and the metadata as their validators see
# them, the MIME package as the MIME database reads it, the man page, and the installed
# program's --version without a display.
# Usage: check_install_tree.sh BUILD_DIR DESKTOP_ID VERSION
set -euo pipefail
build="$1" id="$2" version="$3"

for tool in desktop-file-validate appstreamcli update-mime-database man; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup test" >&2; exit 1; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /opt/quintell >/dev/null
p="$root/opt/quintell"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for f in bin/quintl bin/quintl-ini share/ini-quintell/QUINTL.HLP share/ini-quintell/QNTREF.HLP \
         "share/applications/$id.desktop" "share/mime/packages/$id.xml" \
         "share/metainfo/$id.metainfo.xml" share/man/man1/quintl.1.gz share/man/man1/quintl-ini.1.gz \
         share/doc/ini-quintell/copyright share/doc/ini-quintell/changelog.gz \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$p/$f" ] || fail "not installed: $f"
done
ls "$p/bin" | grep -qi '\.hlp$' && fail "help files in bin/"
grep -qx 'License: Expat' "$p/share/doc/ini-quintell/copyright" || fail "licence is not MIT (Expat)"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$p/share/doc/ini-quintell/copyright" || fail "copyright is not machine-readable"

# Icons: PNG files of the size their directory says (width and height at bytes 16-23).
for size in 16 24 32 48 64 128 256; do
    icon="$p/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -f "$icon" ]; then fail "no ${size} px icon"; continue; fi
    header="$(od -An -tx1 -j0 -N24 "$icon" | tr -d ' \n')"
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$size px icon is not a PNG"
    [ "$((16#${header:32:8}))x$((16#${header:40:8}))" = "${size}x${size}" ] ||
        fail "$size px icon is $((16#${header:32:8}))x$((16#${header:40:8}))"
done

# The validators: desktop-file-validate says nothing about a clean file.
if ! out="$(desktop-file-validate "$p/share/applications/$id.desktop" 2>&1)" || [ -n "$out" ]; then
    fail "desktop entry: $out"
fi
grep -qx 'Exec=quintl %f' "$p/share/applications/$id.desktop" || fail "Exec is not 'quintl %f'"
grep -qx "Icon=$id" "$p/share/applications/$id.desktop" || fail "Icon is not $id"
out="$(appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" 2>&1)" ||
    fail "metainfo: $out"
grep -q "<release version=\"$version\"" "$p/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo has no release $version"

# The MIME package: *.ini gets the type that the desktop entry names, under text/plain.
type="$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$p/share/mime/packages/$id.xml")"
grep -q "^MimeType=.*$type;" "$p/share/applications/$id.desktop" || fail "entry lacks $type"
update-mime-database "$p/share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
grep -q ":$type:\*\.ini$" "$p/share/mime/globs2" || fail "*.ini is not $type"
grep -qx "$type text/plain" "$p/share/mime/subclasses" || fail "$type is not under text/plain"

# The man page formats without a warning and names the variables.
out="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$p/share/man/man1/quintl.1.gz" 2>&1 >/dev/null)"
[ -z "$out" ] || fail "man page: $out"
page="$(LC_ALL=C MANWIDTH=80 man -l "$p/share/man/man1/quintl.1.gz" 2>/dev/null | col -b)"
for word in QUINTELL_PREFIX QUINTELL_WINVER QUINTELL_SCREEN_SIZE --help --version FILE \
            QT_LOGGING_RULES XDG_RUNTIME_DIR XDG_DATA_HOME XDG_CACHE_HOME 'quintl-ini(1)' \
            'EXIT STATUS'; do
    grep -q -- "$word" <<<"$page" || fail "man page lacks $word"
done

# The command-line tool's man page formats without a warning too.
out="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$p/share/man/man1/quintl-ini.1.gz" 2>&1 >/dev/null)"
[ -z "$out" ] || fail "quintl-ini man page: $out"

# The installed programs answer --version with no display at all.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$p/bin/quintl-ini" --version)" ||
    fail "installed quintl-ini --version failed"
[ "$(printf '%s\n' "$out" | head -n 1)" = "quintl-ini (INI Quintell) $version" ] ||
    fail "installed quintl-ini --version said: $out"
printf '%s\n' "$out" | grep -q '^Copyright (C) ' || fail "quintl-ini --version gives no copyright"
printf '%s\n' "$out" | grep -q '^License MIT' || fail "quintl-ini --version gives no licence"

out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$p/bin/quintl" --version)" ||
    fail "installed quintl --version failed"
[ "$(printf '%s\n' "$out" | head -n 1)" = "quintl $version" ] ||
    fail "installed quintl --version said: $out"
printf '%s\n' "$out" | grep -q '^License MIT' || fail "quintl --version gives no licence"

exit "$failed"
