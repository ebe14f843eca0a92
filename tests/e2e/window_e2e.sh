#!/usr/bin/env bash
# End-to-end run of the real program under a private X server with a window manager:
# first start with the welcome help, typing into Current Rent straight after the help is closed,
# closing with the close box, the settings file afterwards; Reset while Current Rent is being
# typed in; Alt and the wheel changing nothing; a second copy that brings the first one forward;
# and an emptied tax bracket: one message box per keystroke, none when the window loses the
# focus, and a close that ends the program.
# Usage: window_e2e.sh <program> <help file>
program=$1
help_file=$2
source "$(dirname "$0")/lib.sh"

e2e_start_display

folder="$E2E_TMP/app"
mkdir -p "$folder"
cp "$program" "$folder/TNV1500"
cp "$(dirname "$program")/tenvara-network.so" "$folder/"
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

# Where the window's parts lie, in its own coordinates: the toolbar below the menu bar (the client
# area is 384 high), the page below the toolbar and the notebook's tabs.
locate_parts() {
  toolbar=$(e2e_toolbar_top "$1")
  page=$((toolbar + 32 + 22))
}

# First start: the window and the welcome topic of the help, a window of the main window.
"$folder/TNV1500" &
app=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
help=$(e2e_wait_window '^Tenvara Help$') || fail "the first start did not open the help"
[ "$(e2e_transient_for "$help")" = "$main" ] || fail "the help window does not belong to the main window"

# Close the help as its close box does and type at once, without moving the focus: Current Rent
# has it back with its whole text selected, so the typing replaces the text.
wmctrl -i -c "$help"
e2e_wait_active "$main" || fail "the main window did not take the focus back from the help"
locate_parts "$main"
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

# A later start: no help; the focus is in Current Rent.
"$folder/TNV1500" &
first=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show again"
e2e_wait_window '^Tenvara Help$' 2 >/dev/null && fail "the help opened on a later start"
e2e_wait_active "$main" || fail "the main window did not take the focus"
locate_parts "$main"

# Reset while Current Rent is being typed in: its default comes back selected, so typing
# replaces it.
xdotool type --delay 50 '1234'
e2e_click_toolbar "$main" 3
sleep 0.5
xdotool type --delay 50 '1000'
xdotool key Tab

# Alt pressed alone and the wheel over the tax bracket change nothing: a number being typed
# into Purchase Price is not taken, and the bracket keeps its value. Only the results and the
# bracket are compared: the caret blinks in the box being typed in.
results() {
  xdotool mousemove --window "$main" 400 $((toolbar + 16))
  sleep 0.5
  import -window "$main" -crop "320x230+338+$((page + 24))" +repage "$E2E_TMP/$1.png"
}
xdotool key Tab
xdotool type --delay 50 '300000'
results typed
xdotool key alt
sleep 0.5
xdotool key Escape
results after-alt
changed=$(compare -metric AE "$E2E_TMP/typed.png" "$E2E_TMP/after-alt.png" null: 2>&1 || true)
[ "${changed%% *}" = "0" ] || fail "pressing Alt took the number being typed"
xdotool mousemove --window "$main" 455 $((page + 141))
xdotool click 5 click 5 click 4
results after-wheel
changed=$(compare -metric AE "$E2E_TMP/typed.png" "$E2E_TMP/after-wheel.png" null: 2>&1 || true)
[ "${changed%% *}" = "0" ] || fail "the wheel over the tax bracket changed the page"

# A second copy while the first runs minimized: it shows nothing, saves nothing and ends;
# the first comes forward.
xdotool windowminimize --sync "$main"
cp "$ini" "$E2E_TMP/ini-before-second"
"$folder/TNV1500" &
second=$!
e2e_wait_exit "$second" || fail "the second copy did not end"
[ "$E2E_STATUS" = 0 ] || fail "the second copy ended with status $E2E_STATUS"
[ "$(xdotool search --onlyvisible --name '^Tenvara, 1\.5\.00$' | wc -l)" = 1 ] ||
  fail "the second copy showed a window"
e2e_wait_active "$main" 5 || fail "the first copy did not come forward"
cmp -s "$ini" "$E2E_TMP/ini-before-second" || fail "the second copy wrote the settings file"
wmctrl -i -c "$main"
e2e_wait_exit "$first" || fail "the first copy did not end"
grep -qx 'CurrentRent=1000' "$ini" || { cat "$ini"; fail "typing after Reset did not replace Current Rent"; }
grep -qx 'IncomeTaxRate=25' "$ini" || { cat "$ini"; fail "the tax bracket changed"; }

# An emptied tax bracket: one message box for the keystroke that empties it, none when the box
# gets the focus back or the window loses it to a dialog, and a close that ends the program.
"$folder/TNV1500" &
app=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show a third time"
e2e_wait_active "$main" || fail "the main window did not take the focus"
locate_parts "$main"
e2e_click "$main" 455 $((page + 141))
sleep 0.3
xdotool key ctrl+a BackSpace
box=$(e2e_wait_window '^Information$' 10) || fail "emptying the tax bracket showed no message"
sleep 1
[ "$(e2e_count_titled Information)" = 1 ] || fail "emptying the tax bracket showed $(e2e_count_titled Information) messages"
# The message belongs to the window like every dialog: it cannot be minimised on its own.
e2e_check_owned_dialog "$box" "$main" "message"
wmctrl -i -c "$box"
sleep 1
[ "$(e2e_count_titled Information)" = 0 ] || fail "another message came when the bracket got the focus back"

e2e_click_toolbar "$main" 81
about=$(e2e_wait_window '^ About Tenvara, 1\.5\.00$') || fail "the About dialog did not open"
sleep 1
[ "$(e2e_count_titled Information)" = 0 ] || fail "opening About over the empty bracket showed a message"
e2e_close_with_button "$about" $((244 + 38)) $((170 + 12)) '^ About Tenvara' || fail "the About dialog did not close with its OK button"

wmctrl -i -c "$main"
e2e_wait_exit "$app" 10 || fail "the program did not end after the close with the bracket empty ($(e2e_count_titled Information) messages open)"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"

echo "window end-to-end: passed"
