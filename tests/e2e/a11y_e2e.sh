#!/usr/bin/env bash
# Every window of the program read the way a screen reader reads it, over the accessibility bus:
# the main window with its status bar and its pages ("All costs" among them), About, Disclaimer, the help, and the update
# check with its wait, its questions, the read-me, the download's progress and its error. Every
# showing control that takes the focus, and every button and link, has a name; charts have a
# name and a description; a few names are checked exactly. Everything the toolbar does is done
# here from the menus, by keyboard alone.
# Usage: a11y_e2e.sh <program> <help file> <host of the maker's site>
program=$1
help_file=$2
site_host=$3

# The update check asks the maker's site. It is read against a page server on loopback, in a
# network namespace of this script's own where only loopback exists and the site's name means
# loopback, so no traffic leaves the machine. Where no such namespace can be made, the update
# windows are left out.
if [ -z "${A11Y_E2E_ISOLATED:-}" ]; then
  hosts=$(mktemp)
  printf '127.0.0.1 localhost %s\n' "$site_host" >"$hosts"
  if unshare -rnm sh -c "ip link set lo up && mount --bind '$hosts' /etc/hosts" 2>/dev/null; then
    exec env A11Y_E2E_ISOLATED="$hosts" unshare -rnm bash "$0" "$@"
  fi
  rm -f "$hosts"
fi
source "$(dirname "$0")/lib.sh"
isolated=false
if [ -n "${A11Y_E2E_ISOLATED:-}" ]; then
  ip link set lo up
  mount --bind "$A11Y_E2E_ISOLATED" /etc/hosts
  rm -f "$A11Y_E2E_ISOLATED"
  isolated=true
fi

e2e_start_display
# A runtime folder of this run's own, before the buses start: the accessibility bus puts its
# socket there, so runs side by side (and display numbers that repeat in a network namespace)
# never meet.
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
E2E_PIDS+=($!)

folder="$E2E_TMP/app"
mkdir -p "$folder" "$E2E_TMP/bin" "$E2E_TMP/site"
cp "$program" "$folder/TNV1500"
cp "$(dirname "$program")/tenvara-network.so" "$folder/"
cp "$help_file" "$folder/freetnv.hlp"
printf '[GeneralValues]\nRun=1\n' >"$folder/FreeTNV.ini"
# The desktop's opener of addresses only writes down what it was given.
opened="$E2E_TMP/opened"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"

if $isolated; then
  /usr/bin/python3 "$(dirname "$0")/a11y_tree.py" serve 80 "$E2E_TMP/site" &
  E2E_PIDS+=($!)
fi

PATH="$E2E_TMP/bin:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
  LANG=en_US.UTF-8 "$folder/TNV1500" &
app=$!
E2E_PIDS+=($app)
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the main window did not show"
tree() { /usr/bin/python3 "$(dirname "$0")/a11y_tree.py" "$1" TNV1500 "${@:2}"; }
check() { tree check "$@"; }
title='Tenvara, 1.5.00'
# Menus are opened by their access keys, as a keyboard user does.
menu() {
  xdotool key --clearmodifiers "alt+$1"
  sleep 0.4
  xdotool key "$2"
}

check "$title" \
  'text:Current Rent' 'text:Purchase Price of Home' 'text:Your Monthly Payment (P&I)' \
  'text:Total Saved by BUYING' 'text:Federal Tax Rate' 'combo box:Federal Tax Rate' \
  'push button:Reset' 'push button:Check for New Version' 'push button:Exit' \
  'status bar:Status bar' 'link:Brackenfold' 'page tab:All costs' 'page tab:What if' \
  'page tab:Over the years' ||
  fail "the main window has controls a screen reader cannot name"

# The web panel is a link that a screen reader can activate: it opens the home page.
tree press "$title" 'link:Brackenfold' || fail "the web panel could not be activated"
for _ in $(seq 50); do [ -s "$opened" ] && break; sleep 0.1; done
[ "$(cat "$opened" 2>/dev/null)" = "http://$site_host/index.htm?ref=tnv1500Free" ] ||
  fail "activating the web panel did not open the home page: '$(cat "$opened" 2>/dev/null)'"

xdotool windowactivate --sync "$main"
sleep 0.5

# The focus starts in Current Rent: a new rent, then the last page with Ctrl+Tab.
xdotool type --delay 50 999
xdotool key Tab
sleep 0.3
[ "$(tree text "$title" 'text:Current Rent')" = '$999.00' ] || fail "typing did not reach Current Rent"
# The "All costs" page comes before the last one.
for _ in 1 2 3 4 5; do
  xdotool key ctrl+Tab
  sleep 0.3
  tree showing "$title" 'push button:Clear' && break
done
check "$title" 'text:Closing Costs at Purchase (%)' 'text:Return on Invested Cash (%)' \
  'text:Upkeep Over 10 Years' 'text:Total Cost if BUYING, All Costs' 'push button:Clear' ||
  fail "the All costs page has controls a screen reader cannot name"
for _ in 1 2 3 4 5; do
  xdotool key ctrl+Tab
  sleep 0.3
  tree showing "$title" 'list:Where the answer changes' && break
done
check "$title" 'list:Where the answer changes' 'push button:Show as Table' \
  'chart:Chart of the saving by buying with each input lowered or raised' ||
  fail "the What if page has controls a screen reader cannot name"
tree press "$title" 'push button:Show as Table' || fail "Show as Table could not be pressed"
tree showing "$title" 'table:Saving by buying with each input lowered or raised' ||
  fail "Show as Table did not show the table"
[ "$(tree cell "$title" 'Saving by buying with each input lowered or raised' 0 0 | head -1)" = \
  Input ] || fail "the What if figures cannot be read as a table"
for _ in 1 2 3 4 5; do
  xdotool key ctrl+Tab
  sleep 0.3
  tree showing "$title" 'table:Costs of buying and renting by years of ownership' && break
done
check "$title" 'chart:Chart of the costs of buying and renting by years of ownership' \
  'table:Costs of buying and renting by years of ownership' 'push button:Save as CSV...' ||
  fail "the Over the years page has controls a screen reader cannot name"
[ "$(tree cell "$title" 'Costs of buying and renting by years of ownership' 0 0)" = \
  "$(printf 'Years\n1')" ] || fail "the Over the years figures cannot be read as a table"

# File, Reset (the toolbar's Reset): the first page again, with the example figures.
menu f r
sleep 0.5
# The box has the focus again, so it shows its figure without the currency sign.
[ "$(tree text "$title" 'text:Current Rent')" = '750.00' ] || fail "File, Reset did not reset"

# Brackenfold Online, Brackenfold on the Web (the first entry), Home Page: the status bar's link.
menu b Return
sleep 0.4
xdotool key h
for _ in $(seq 50); do [ "$(wc -l <"$opened")" -ge 2 ] && break; sleep 0.1; done
[ "$(sed -n 2p "$opened")" = "http://$site_host/index.htm?ref=tnv1500Free" ] ||
  fail "the menu did not open the status bar's home page: '$(sed -n 2p "$opened")'"

# Help, About (the toolbar's About), closed with its access key.
menu h a
e2e_wait_window '^ About Tenvara, 1\.5\.00$' 10 >/dev/null || fail "Help, About did not open About"
check ' About Tenvara, 1.5.00' || fail "the About dialog has controls a screen reader cannot name"
xdotool key alt+o
e2e_wait_gone '^ About Tenvara' || fail "Alt+O did not close the About dialog"

# The Disclaimer, from the shortcut menu: the Menu key on the page tabs, one step back from
# Current Rent.
xdotool key shift+Tab
sleep 0.3
xdotool key Menu
sleep 0.5
xdotool key Down Return
disclaimer=$(e2e_wait_window '^Disclaimer$' 10) || fail "the shortcut menu's Disclaimer did not open"
check 'Disclaimer' || fail "the Disclaimer has controls a screen reader cannot name"
e2e_close_with_button "$disclaimer" $((107 + 38)) $((119 + 12)) '^Disclaimer$' ||
  fail "OK did not close the Disclaimer"

# Help, Contents (the toolbar's Help).
xdotool windowactivate --sync "$main"
menu h c
help=$(e2e_wait_window '^Tenvara Help$' 10) || fail "Help, Contents did not open the help"
check 'Tenvara Help' 'list:Contents' ||
  fail "the help window has controls a screen reader cannot name"
wmctrl -i -c "$help"
e2e_wait_gone '^Tenvara Help$' || fail "the help did not close"

# Brackenfold Online, Check for New Version (the toolbar's update button), against the page
# server: the wait, the dialog with an update on offer, the read-me, the download's progress.
if $isolated; then
  xdotool windowactivate --sync "$main"
  menu b n
  update=$(e2e_wait_window '^Checking for a New Version \.\.\.$' 10) ||
    fail "Brackenfold Online, Check for New Version did not open the update check"
  e2e_wait_window '^Please Wait$' 10 >/dev/null || fail "no wait for the product page"
  check 'Please Wait' 'label:Checking For Update...' ||
    fail "the wait has controls a screen reader cannot name"
  touch "$E2E_TMP/site/release"
  updating='Checking for a New Version ...'
  tree showing "$updating" 'push button:Retrieve Update' || fail "no update was offered"
  check "$updating" 'push button:Retrieve Update' 'push button:OK' 'label:Update Information' ||
    fail "the update dialog has controls a screen reader cannot name"

  tree press "$updating" 'push button:Retrieve Update'
  e2e_wait_window '^Update Available$' 10 >/dev/null || fail "no read-me question"
  check 'Update Available' 'push button:Yes' 'push button:No' ||
    fail "the question has controls a screen reader cannot name"
  tree press 'Update Available' 'push button:Yes'
  e2e_wait_window '^Read Me$' 10 >/dev/null || fail "the read-me did not show"
  check 'Read Me' 'text:Read Me' 'push button:Ok' ||
    fail "the read-me window has controls a screen reader cannot name"
  tree press 'Read Me' 'push button:Ok'
  e2e_wait_gone '^Read Me$' || fail "Ok did not close the read-me"

  e2e_wait_window '^Update Available$' 10 >/dev/null || fail "no download question"
  tree press 'Update Available' 'push button:Yes'
  save=$(e2e_wait_window '^Save As$' 10) || fail "no save dialog"
  xdotool windowactivate --sync "$save"
  xdotool key ctrl+a
  xdotool type --delay 20 "$E2E_TMP/tnv1600.exe"
  xdotool key Return
  e2e_wait_window '^Download Progress$' 10 >/dev/null || fail "the download's progress did not show"
  check 'Download Progress' 'progress bar:Downloading Update' 'push button:Cancel' ||
    fail "the progress dialog has controls a screen reader cannot name"
  tree press 'Download Progress' 'push button:Cancel'
  e2e_wait_window '^Download Error$' 10 >/dev/null || fail "Cancel did not end the download"
  check 'Download Error' 'push button:OK' ||
    fail "the download's error has controls a screen reader cannot name"
  tree press 'Download Error' 'push button:OK'
  e2e_wait_gone '^Download Error$' || fail "OK did not close the download's error"
  e2e_close_with_button "$update" $((326 + 38)) $((194 + 12)) '^Checking for a New Version' ||
    fail "OK did not close the update dialog"
else
  echo "accessibility end-to-end: no network namespace here, the update windows are left out"
fi

# File, Exit (the toolbar's Exit): the program ends normally.
xdotool windowactivate --sync "$main"
menu f x
e2e_wait_exit "$app" || fail "File, Exit did not end the program"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"
echo "accessibility end-to-end: passed"
