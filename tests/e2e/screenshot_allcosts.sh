#!/usr/bin/env bash
# Takes a screenshot of the "All costs" page of the real program under a private X server.
# Usage: screenshot_years.sh <program> <output.png>
program=$1
output=$2
source "$(dirname "$0")/lib.sh"

e2e_start_display

folder="$E2E_TMP/app"
mkdir -p "$folder"
cp "$program" "$folder/TNV1500"
# Not the first run, so the welcome help stays closed. Costs that turn the default scenario's
# verdict round.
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
# The focus is in Current Rent: Ctrl+Shift+Tab goes from the first page round to the last, and
# once more to the page before it.
xdotool key ctrl+shift+Tab ctrl+shift+Tab
sleep 0.8
import -window "$main" "$output"
wmctrl -i -c "$main"
e2e_wait_exit "$app" >/dev/null || fail "the program did not end after the close"
