#!/usr/bin/env bash
# Takes a screenshot of the "What if" page of the real program under a private X server.
# Usage: screenshot_whatif.sh <program> <output.png> [table]
# With "table", a second shot after Show as Table: <output>-table.png.
program=$1
output=$2
source "$(dirname "$0")/../e2e/lib.sh"

e2e_start_display

folder="$E2E_TMP/app"
mkdir -p "$folder"
cp "$program" "$folder/TNV1500"
# Not the first run, so the welcome help stays closed. Costs that bring the default scenario's
# flips near.
printf '[GeneralValues]\nRun=1\n[AllCosts]\nClosingCostsPercentage=3\nSellingCostsPercentage=6\nUpkeepPercentage=1\nInvestmentReturnPercentage=7\n' >"$folder/FreeTNV.ini"

export QT_QPA_PLATFORM=xcb
export LANG=en_US.UTF-8
# A private temporary folder: the single-instance lock lives there, so a copy of the program
# running elsewhere on this machine does not turn this one into a second copy.
mkdir -p "$E2E_TMP/tmp"
export TMPDIR="$E2E_TMP/tmp"

"$folder/TNV1500" &
app=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
xdotool windowactivate --sync "$main"
sleep 0.5
# The focus is in Current Rent: Ctrl+Tab goes from the first page past the promotion and "All
# costs" to "What if".
xdotool key ctrl+Tab ctrl+Tab ctrl+Tab
sleep 0.8
import -window "$main" "$output"
if [ "${3:-}" = table ]; then
  # The button at the right end of the page's first line.
  xdotool mousemove --window "$main" 607 93 click 1
  sleep 0.8
  import -window "$main" "${output%.png}-table.png"
fi
wmctrl -i -c "$main"
e2e_wait_exit "$app" >/dev/null || fail "the program did not end after the close"
