#!/usr/bin/env bash
# The main window (its first page and the "All costs" page), the About and Disclaimer dialogs and
# the help window read the way a screen reader reads them, over the accessibility bus: every
# showing control that takes the focus, and every button, has a name; the page's boxes are named
# by their captions.
# Usage: a11y_e2e.sh <program> <help file>
program=$1
help_file=$2
source "$(dirname "$0")/lib.sh"

e2e_start_display
eval "$(dbus-launch --sh-syntax)"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
E2E_PIDS+=($!)

folder="$E2E_TMP/app"
mkdir -p "$folder"
cp "$program" "$folder/TNV1500"
cp "$help_file" "$folder/freetnv.hlp"
printf '[GeneralValues]\nRun=1\n' >"$folder/FreeTNV.ini"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb LANG=en_US.UTF-8 "$folder/TNV1500" &
E2E_PIDS+=($!)
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
check() { /usr/bin/python3 "$(dirname "$0")/a11y_tree.py" TNV1500 "$@"; }

check 'Tenvara, 1.5.00' \
  'text:Current Rent' 'text:Purchase Price of Home' 'text:Your Monthly Payment (P&I)' \
  'text:Total Saved by BUYING' 'text:Federal Tax Rate' \
  'push button:Reset' 'push button:Check for New Version' 'push button:Exit' ||
  fail "the main window has controls a screen reader cannot name"

# The "All costs" page, the one before the last: Ctrl+Shift+Tab from Current Rent goes round.
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key ctrl+shift+Tab ctrl+shift+Tab
sleep 0.8
check 'Tenvara, 1.5.00' \
  'text:Closing Costs at Purchase (%)' 'text:Return on Invested Cash (%)' \
  'text:Upkeep Over 10 Years' 'text:Total Cost if BUYING, All Costs' 'text:Total Saved by BUYING' \
  'push button:Clear' ||
  fail "the All costs page has controls a screen reader cannot name"

# The dialogs, opened as in the menus' end-to-end run and closed with their buttons.
xdotool windowactivate --sync "$main"
sleep 0.5
toolbar=$(e2e_toolbar_top "$main")
e2e_click_toolbar "$main" 81
about=$(e2e_wait_window '^ About Tenvara, 1\.5\.00$' 10) || fail "the About dialog did not open"
check ' About Tenvara, 1.5.00' || fail "the About dialog has controls a screen reader cannot name"
e2e_click "$about" $((244 + 38)) $((170 + 12))
e2e_wait_gone '^ About Tenvara' || fail "OK did not close the About dialog"

xdotool mousemove --window "$main" 300 $((toolbar + 16)) click 3
sleep 0.5
xdotool key Down Return
disclaimer=$(e2e_wait_window '^Disclaimer$' 10) || fail "the Disclaimer did not open"
check 'Disclaimer' || fail "the Disclaimer has controls a screen reader cannot name"
e2e_click "$disclaimer" $((107 + 38)) $((119 + 12))
e2e_wait_gone '^Disclaimer$' || fail "OK did not close the Disclaimer"

e2e_click_toolbar "$main" 55
e2e_wait_window '^Tenvara Help$' 10 >/dev/null || fail "the help did not open"
check 'Tenvara Help' 'list:Contents' ||
  fail "the help window has controls a screen reader cannot name"
echo "accessibility end-to-end: passed"
