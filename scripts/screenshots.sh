#!/usr/bin/env bash
# Takes the README's screenshots of the real program under a private X server, into docs/.
# Usage: scripts/screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
docs=$PWD/docs
source tests/e2e/lib.sh

e2e_start_display
export QT_QPA_PLATFORM=xcb LANG=en_US.UTF-8
# A private temporary folder: the single-instance lock lives there, so a copy of the program
# running elsewhere on this machine does not turn these into second copies.
mkdir -p "$E2E_TMP/tmp"
export TMPDIR="$E2E_TMP/tmp"

# shoot <settings> <output> <keys...>: starts the program with that settings file (never its
# first run, so the welcome help stays closed), presses the keys, and takes the window.
shoot() {
  local settings=$1 output=$2
  shift 2
  local folder="$E2E_TMP/app"
  rm -rf "$folder" && mkdir -p "$folder"
  cp "$build/TNV1500" "$build/freetnv.hlp" "$build/tenvara-network.so" "$folder/"
  printf '[GeneralValues]\nRun=1\n%b' "$settings" >"$folder/FreeTNV.ini"
  "$folder/TNV1500" &
  local app=$! main
  main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
  xdotool windowactivate --sync "$main"
  sleep 0.5
  [ $# -gt 0 ] && xdotool key --delay 150 "$@"
  sleep 0.8
  import -window "$main" "$docs/$output"
  wmctrl -i -c "$main"
  e2e_wait_exit "$app" >/dev/null || fail "the program did not end after the close"
}

costs='[AllCosts]\nClosingCostsPercentage=3\nSellingCostsPercentage=6\nUpkeepPercentage=1\nInvestmentReturnPercentage=7\n'
shoot '' screenshot-main.png
# A lower rent than the default, so that buying pays off only after some years. The focus is in
# Current Rent: Ctrl+Shift+Tab goes from the first page round to the last.
shoot '[LastValues]\nCurrentRent=400\nYearsUntilSell=12\n' screenshot-years.png ctrl+shift+Tab
# Costs that bring the default scenario's flips near; Ctrl+Tab past the promotion and
# "All costs" to "What if".
shoot "$costs" screenshot-allcosts.png ctrl+Tab ctrl+Tab
shoot "$costs" screenshot-whatif.png ctrl+Tab ctrl+Tab ctrl+Tab
echo "screenshots written to $docs"
