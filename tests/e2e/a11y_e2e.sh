#!/usr/bin/env bash
# The main window read the way a screen reader reads it, over the accessibility bus: every
# showing control that takes the focus, and every button, has a name; the boxes are named by
# their captions.
# Usage: a11y_e2e.sh <program>
program=$1
source "$(dirname "$0")/lib.sh"

e2e_start_display
eval "$(dbus-launch --sh-syntax)"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
E2E_PIDS+=($!)

folder="$E2E_TMP/app"
mkdir -p "$folder"
cp "$program" "$folder/TNV1500"
printf '[GeneralValues]\nRun=1\n' >"$folder/FreeTNV.ini"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb LANG=en_US.UTF-8 "$folder/TNV1500" &
E2E_PIDS+=($!)
e2e_wait_window '^Tenvara, 1\.5\.00$' >/dev/null || fail "the main window did not show"

/usr/bin/python3 "$(dirname "$0")/a11y_tree.py" TNV1500 'Tenvara, 1.5.00' \
  'text:Current Rent' 'text:Purchase Price of Home' 'text:Your Monthly Payment (P&I)' \
  'text:Total Saved by BUYING' 'text:Federal Tax Rate' \
  'push button:Reset' 'push button:Check for New Version' 'push button:Exit' ||
  fail "the main window has controls a screen reader cannot name"
echo "accessibility end-to-end: passed"
