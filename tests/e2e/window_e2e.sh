#!/usr/bin/env bash
# End-to-end run of the real program under a private X server with a window manager:
# first start with the welcome help, typing into Current Rent, closing with the close box,
# the settings file afterwards, and a second copy that brings the first one forward.
# Usage: window_e2e.sh <program> <help file>
program=$1
help_file=$2
source "$(dirname "$0")/lib.sh"

e2e_start_display

folder="$E2E_TMP/app"
mkdir -p "$folder"
cp "$program" "$folder/TNV1500"
cp "$help_file" "$folder/freetnv.hlp"
cat >"$folder/FreeTNV.ini" <<'INI'
; my own note, kept across saves
[Elsewhere]
Colour=green
INI

export QT_QPA_PLATFORM=xcb
# Qt reads the locale from these; the C library need not have it installed.
unset LC_ALL
export LANG=en_US.UTF-8 2>/dev/null
# The single-instance lock lies in the temporary folder: a private one keeps copies of the
# program that run elsewhere on this machine out of the test.
export TMPDIR="$E2E_TMP"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# First start: the window and the welcome topic of the help.
"$folder/TNV1500" &
app=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
e2e_wait_window '^Tenvara Help$' >/dev/null || fail "the first start did not open the help"

# Type into Current Rent. It took the focus when the window was first activated; coming back
# from the help window leaves its text unselected, so enter it again from the keyboard, which
# selects the whole text.
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key shift+Tab Tab
sleep 0.3
import -window "$main" "$E2E_TMP/before.png"
xdotool type --delay 50 '950.5'
xdotool key Tab
sleep 0.5
import -window "$main" "$E2E_TMP/after.png"
changed=$(compare -metric AE "$E2E_TMP/before.png" "$E2E_TMP/after.png" null: 2>&1 || true)
[ "${changed%% *}" != "0" ] || fail "the page did not change after typing"

# Close as the close box does.
wmctrl -i -c "$main"
e2e_wait_exit "$app" || fail "the program did not end after the close"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"

ini="$folder/FreeTNV.ini"
grep -qx 'CurrentRent=950.5' "$ini" || { cat "$ini"; fail "CurrentRent=950.5 was not saved"; }
grep -qx 'Run=1' "$ini" || { cat "$ini"; fail "Run=1 was not saved"; }
grep -qx '; my own note, kept across saves' "$ini" || { cat "$ini"; fail "the comment was lost"; }
grep -qx 'Colour=green' "$ini" || { cat "$ini"; fail "the foreign section was lost"; }

# A second copy while the first runs minimized: it shows nothing, saves nothing and ends;
# the first comes forward.
"$folder/TNV1500" &
first=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show again"
e2e_wait_window '^Tenvara Help$' 2 >/dev/null && fail "the help opened on a later start"
xdotool windowminimize --sync "$main"
cp "$ini" "$E2E_TMP/ini-before-second"
"$folder/TNV1500" &
second=$!
e2e_wait_exit "$second" || fail "the second copy did not end"
[ "$E2E_STATUS" = 0 ] || fail "the second copy ended with status $E2E_STATUS"
[ "$(xdotool search --onlyvisible --name '^Tenvara, 1\.5\.00$' | wc -l)" = 1 ] ||
  fail "the second copy showed a window"
for _ in $(seq 50); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
  sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] || fail "the first copy did not come forward"
cmp -s "$ini" "$E2E_TMP/ini-before-second" || fail "the second copy wrote the settings file"
wmctrl -i -c "$main"
e2e_wait_exit "$first" || fail "the first copy did not end"

echo "window end-to-end: passed"
