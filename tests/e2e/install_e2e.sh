#!/usr/bin/env bash
# End-to-end run of an installed copy: `cmake --install` into a temporary prefix, the prefix made
# read-only, the installed program started by an ordinary user (nobody, when the test runs as
# root) with a fresh home. A typed value must be kept in the user's configuration folder and
# shown again at the next start, without any error box.
# Usage: install_e2e.sh <build folder>
build=$1
source "$(dirname "$0")/lib.sh"

prefix="$E2E_TMP/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

id=$(basename "$prefix"/share/applications/*.desktop .desktop)
for file in bin/TNV1500 bin/tenvara bin/tenvara-compare lib/tenvara/tenvara-network.so \
            share/tenvara/freetnv.hlp \
            "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/tenvara-compare.1.gz; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}px icon"
done
[ "$(readlink "$prefix/bin/tenvara")" = TNV1500 ] || fail "bin/tenvara is not a link to the program"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$E2E_TMP/appstream.txt" 2>&1 ||
  { cat "$E2E_TMP/appstream.txt"; fail "the metainfo is not valid"; }
"$prefix/bin/tenvara-compare" --rent 800 >/dev/null || fail "the installed tenvara-compare does not run"

e2e_start_display
# Everyone may read the prefix; nobody, root included through the checks below, may change it.
chmod 755 "$E2E_TMP"
chmod -R a-w "$prefix"

home="$E2E_TMP/home"
mkdir -m 700 "$home"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
config="$home/config"
start_installed() {
  "${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$config" DISPLAY="$DISPLAY" \
    LANG=en_US.UTF-8 QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}" "$prefix/bin/tenvara" &
  app=$!
}
# Message boxes and error boxes are the only other top-level windows the program may show.
no_box() {
  ! wmctrl -l | awk '{ $1=$2=$3=""; print substr($0, 4) }' | grep -xE 'Information|Tenvara' >/dev/null
}

start_installed
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the installed program did not show its window"
help=$(e2e_wait_window '^Tenvara Help$') || fail "the first start did not open the installed help"
wmctrl -i -c "$help"
no_box || fail "an error box showed at the first start"

xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key shift+Tab Tab
sleep 0.3
xdotool type --delay 50 '1234'
xdotool key Tab
sleep 0.5
wmctrl -i -c "$main"
e2e_wait_exit "$app" || fail "the program did not end after the close"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"

ini="$config/tenvara/FreeTNV.ini"
[ -f "$ini" ] || fail "no settings file in the configuration folder"
[ "$(stat -c %a "$config/tenvara")" = 700 ] || fail "the configuration folder is not private"
grep -qx 'CurrentRent=1234' "$ini" || { cat "$ini"; fail "the typed rent was not saved"; }
grep -qx 'Run=1' "$ini" || { cat "$ini"; fail "the first-run flag was not saved"; }
[ ! -e "$prefix/bin/FreeTNV.ini" ] || fail "a settings file appeared in the read-only program folder"

# The next start shows the kept value and no help; its close writes the same value back.
start_installed
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the window did not show again"
e2e_wait_window '^Tenvara Help$' 2 >/dev/null && fail "the help opened again"
no_box || fail "an error box showed at the second start"
wmctrl -i -c "$main"
e2e_wait_exit "$app" || fail "the program did not end after the second close"
[ "$E2E_STATUS" = 0 ] || fail "the second run ended with status $E2E_STATUS"
grep -qx 'CurrentRent=1234' "$ini" || { cat "$ini"; fail "the kept rent was not shown again"; }

chmod -R u+w "$prefix"
echo "install end-to-end: passed"
