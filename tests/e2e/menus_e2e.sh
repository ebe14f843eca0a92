#!/usr/bin/env bash
# End-to-end run of the menus and dialogs in the real program under a private X server: the
# About dialog from the toolbar, the Disclaimer from the shortcut menu, each closed with its
# access key, with screenshots of both kept in the output folder.
# Usage: menus_e2e.sh <program> <output folder>
program=$1
out=$2
source "$(dirname "$0")/lib.sh"

e2e_start_display
mkdir -p "$out"

folder="$E2E_TMP/app"
mkdir -p "$folder" "$E2E_TMP/tmp"
cp "$program" "$folder/TNV1500"
printf '[GeneralValues]\nRun=1\n' >"$folder/FreeTNV.ini"

export QT_QPA_PLATFORM=xcb LANG=en_US.UTF-8
# A private folder for the single-instance lock, so a copy running elsewhere does not count.
export TMPDIR="$E2E_TMP/tmp"

"$folder/TNV1500" &
app=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
xdotool windowactivate --sync "$main"
sleep 0.5
import -window "$main" "$out/main.png"

# The toolbar sits below the menu bar: find its top as the client height less 384.
eval "$(xdotool getwindowgeometry --shell "$main")"
toolbar=$((HEIGHT - 384))

# About from the toolbar's fourth button.
xdotool mousemove --window "$main" $((81 + 13)) $((toolbar + 3 + 13)) click 1
about=$(e2e_wait_window '^ About Tenvara, 1\.5\.00$' 10) || fail "the About dialog did not open"
sleep 0.5
import -frame -window "$about" "$out/about.png"
xdotool key --window "$about" alt+o
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^ About Tenvara' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^ About Tenvara' >/dev/null 2>&1 && fail "Alt+O did not close the About dialog"

# The Disclaimer from the shortcut menu of the toolbar: its first entry.
xdotool mousemove --window "$main" 300 $((toolbar + 16)) click 3
sleep 0.5
import -window root "$out/shortcut-menu.png"
xdotool key Down Return
disclaimer=$(e2e_wait_window '^Disclaimer$' 10) || fail "the Disclaimer did not open"
sleep 0.5
import -frame -window "$disclaimer" "$out/disclaimer.png"
xdotool key --window "$disclaimer" alt+o
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Disclaimer$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Disclaimer$' >/dev/null 2>&1 && fail "Alt+O did not close the Disclaimer"

# The promotional page, and the web menu with its pictures.
xdotool mousemove --window "$main" 150 $((toolbar + 32 + 12)) click 1
sleep 0.5
import -window "$main" "$out/promotion.png"
xdotool key --window "$main" alt+b
sleep 0.3
xdotool key Return
sleep 0.5
import -window root "$out/web-menu.png"
xdotool key Escape Escape
sleep 0.3

# The program is still whole: it closes and ends normally.
wmctrl -i -c "$main"
e2e_wait_exit "$app" >/dev/null || fail "the program did not end after the close"
# Its status, read here: the helper runs in a subshell, which cannot wait for this shell's child.
status=0
wait "$app" || status=$?
[ "$status" = 0 ] || fail "the program ended with status $status"

echo "menus end-to-end: passed (screenshots in $out)"
