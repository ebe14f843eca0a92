#!/usr/bin/env bash
# End-to-end run of the menus and dialogs in the real program under a private X server: the
# About dialog from the toolbar, the Disclaimer from the shortcut menu, the help and the update
# check. Each dialog is a window of the main window: minimising it takes the main window along,
# and activating the main window brings both back with the dialog in front. Dialogs are closed
# with their buttons. Screenshots are kept in the output folder.
# Usage: menus_e2e.sh <program> <help file> <output folder>
program=$1
help_file=$2
out=$3
source "$(dirname "$0")/lib.sh"

e2e_start_display
mkdir -p "$out"

folder="$E2E_TMP/app"
mkdir -p "$folder" "$E2E_TMP/tmp"
cp "$program" "$folder/TNV1500"
cp "$(dirname "$program")/tenvara-network.so" "$folder/"
cp "$help_file" "$folder/freetnv.hlp"
printf '[GeneralValues]\nRun=1\n' >"$folder/FreeTNV.ini"

export QT_QPA_PLATFORM=xcb LANG=en_US.UTF-8
# A private folder for the single-instance lock, so a copy running elsewhere does not count.
export TMPDIR="$E2E_TMP/tmp"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The update check asks the maker's site. Where the program can run in a network namespace of
# its own, it has only loopback there and the check fails at once without any traffic; elsewhere
# the update check is left out.
isolate=()
if unshare -rn true 2>/dev/null; then isolate=(unshare -rn); fi

"${isolate[@]}" "$folder/TNV1500" &
app=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
xdotool windowactivate --sync "$main"
sleep 0.5
import -window "$main" "$out/main.png"

toolbar=$(e2e_toolbar_top "$main")

# About from the toolbar's fourth button, closed with its OK button.
e2e_click_toolbar "$main" 81
about=$(e2e_wait_window '^ About Tenvara, 1\.5\.00$' 10) || fail "the About dialog did not open"
sleep 0.5
import -frame -window "$about" "$out/about.png"
e2e_close_with_button "$about" $((244 + 38)) $((170 + 12)) '^ About Tenvara' || fail "OK did not close the About dialog"

# Again: it stays open (nothing is left over from closing the first), and it cannot be
# minimised on its own.
e2e_click_toolbar "$main" 81
about=$(e2e_wait_window '^ About Tenvara, 1\.5\.00$' 10) || fail "the About dialog did not open again"
sleep 1
xdotool search --onlyvisible --name '^ About Tenvara' >/dev/null || fail "the second About dialog closed by itself"
e2e_check_owned_dialog "$about" "$main" "About dialog"
import -window root "$out/about-restored.png"
e2e_close_with_button "$about" $((244 + 38)) $((170 + 12)) '^ About Tenvara' || fail "OK did not close the restored About dialog"

# The Disclaimer from the shortcut menu of the toolbar: its first entry.
xdotool mousemove --window "$main" 300 $((toolbar + 16)) click 3
sleep 0.5
import -window root "$out/shortcut-menu.png"
xdotool key Down Return
disclaimer=$(e2e_wait_window '^Disclaimer$' 10) || fail "the Disclaimer did not open"
sleep 0.5
import -frame -window "$disclaimer" "$out/disclaimer.png"
e2e_check_owned_dialog "$disclaimer" "$main" "Disclaimer"
e2e_close_with_button "$disclaimer" $((107 + 38)) $((119 + 12)) '^Disclaimer$' || fail "OK did not close the Disclaimer"

# The help from the toolbar's third button: a window of the main window too.
e2e_click_toolbar "$main" 55
help=$(e2e_wait_window '^Tenvara Help$' 10) || fail "the help did not open"
[ "$(e2e_transient_for "$help")" = "$main" ] || fail "the help window does not belong to the main window"
wmctrl -i -c "$help"
e2e_wait_gone '^Tenvara Help$' || fail "the help did not close"

# The update check from the toolbar's second button. Without a network the check fails; its
# messages are closed as their close boxes do, and the dialog stays, a window of the main window.
if [ ${#isolate[@]} -gt 0 ]; then
  e2e_click_toolbar "$main" 29
  update=$(e2e_wait_window '^Checking for a New Version \.\.\.$' 10) || fail "the update check did not open"
  e2e_wait_gone '^Please Wait$' 30 || fail "the wait for the product page did not end"
  for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx -e "$main" -e "$update" | head -n 1 || true)
    [ -z "$box" ] && break
    wmctrl -i -c "$box"
    sleep 0.3
  done
  [ -z "$box" ] || fail "the messages of the failed check did not close"
  import -frame -window "$update" "$out/update.png"
  e2e_check_owned_dialog "$update" "$main" "update dialog"
  e2e_close_with_button "$update" $((326 + 38)) $((194 + 12)) '^Checking for a New Version' || fail "OK did not close the update dialog"
else
  echo "menus end-to-end: no network namespace here, the update check is left out"
fi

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
e2e_wait_exit "$app" || fail "the program did not end after the close"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"

echo "menus end-to-end: passed (screenshots in $out)"
