#!/usr/bin/env bash
# End-to-end run of the start-up of the real program under a private X server with a window
# manager: a settings file the page cannot show, a second copy beside a first that failed its
# first comparison, a start with no usable runtime or temporary folder, and one copy on each
# of two displays. Message boxes are counted as the window manager lists them.
# Usage: startup_e2e.sh <program> <help file>
program=$1
help_file=$2
source "$(dirname "$0")/lib.sh"

e2e_start_display

folder="$E2E_TMP/app"
ini="$folder/FreeTNV.ini"
mkdir -p "$folder"
cp "$program" "$folder/TNV1500"
cp "$(dirname "$program")/tenvara-network.so" "$folder/"
cp "$help_file" "$folder/freetnv.hlp"

export QT_QPA_PLATFORM=xcb
unset LC_ALL
export LANG=en_US.UTF-8
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$E2E_TMP/config"

# The message boxes on the screen: the standard error box carries the bare title, the
# application's error handler "Information".
count_boxes() {
  wmctrl -l | awk '{ $1 = $2 = $3 = ""; sub(/^ +/, ""); print }' | grep -cxE 'Tenvara|Information' || true
}

# Closes a window as its close box does, leaving no key behind for the next window.
close_window() { wmctrl -i -c "$1"; }

main_title='^Tenvara, 1\.5\.00$'

# 1. An amount the money box cannot show: one error box, then the window opens with the
#    default, and the close writes a file the next start reads without a box.
printf '[LastValues]\nCurrentRent=1E17\nYearsUntilSell=12\n[GeneralValues]\nRun=1\n' >"$ini"
"$folder/TNV1500" &
app=$!
box=$(e2e_wait_window '^Tenvara$') || fail "no error box for an amount too large to show"
[ "$(count_boxes)" = 1 ] || { wmctrl -l; fail "expected one message box"; }
close_window "$box"
main=$(e2e_wait_window "$main_title") || fail "the window did not open after the error box"
[ "$(count_boxes)" = 0 ] || { wmctrl -l; fail "another box followed the error box"; }
close_window "$main"
e2e_wait_exit "$app" || fail "the program did not end after the close"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"
grep -qx 'CurrentRent=750' "$ini" || { cat "$ini"; fail "the close did not write the default rent"; }
grep -qx 'YearsUntilSell=12' "$ini" || { cat "$ini"; fail "the other values were not kept"; }
"$folder/TNV1500" &
app=$!
main=$(e2e_wait_window "$main_title") || fail "the window did not open on the next start"
sleep 1
[ "$(count_boxes)" = 0 ] || { wmctrl -l; fail "the rewritten file gave a box"; }
close_window "$main"
e2e_wait_exit "$app" || fail "the program did not end"

# 2. A saved scenario that fails to compute: the first copy reports it once; a second copy
#    brings the first forward and shows nothing at all.
printf '[LastValues]\nIncomeTaxRate=25%%\n[GeneralValues]\nRun=1\n' >"$ini"
"$folder/TNV1500" &
first=$!
box=$(e2e_wait_window '^Information$') || fail "the first copy did not report its comparison"
close_window "$box"
main=$(e2e_wait_window "$main_title") || fail "the first copy's window did not open"
xdotool windowminimize --sync "$main"
"$folder/TNV1500" &
second=$!
for _ in $(seq 30); do
  [ "$(count_boxes)" = 0 ] || { wmctrl -l; fail "the second copy showed a message box"; }
  e2e_running "$second" || break
  sleep 0.1
done
e2e_wait_exit "$second" 5 || fail "the second copy did not end"
[ "$E2E_STATUS" = 0 ] || fail "the second copy ended with status $E2E_STATUS"
[ "$(count_boxes)" = 0 ] || { wmctrl -l; fail "a message box is open after the second copy"; }
for _ in $(seq 50); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
  sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] || fail "the first copy did not come forward"
close_window "$main"
e2e_wait_exit "$first" || fail "the first copy did not end"

# 3. No runtime folder and a temporary folder that does not exist: the program still starts,
#    with its lock in a private folder of the user's, and a second copy still finds it. Root
#    can write anywhere, so this runs as an ordinary user when the test runs as root.
printf '[GeneralValues]\nRun=1\n' >"$ini"
as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  chmod 755 "$E2E_TMP"
  mkdir -m 700 "$E2E_TMP/home"
  chown nobody "$E2E_TMP/home"
fi
# The private folder the lock falls back to; removed again below if this run made it.
user_folder="/tmp/tenvara-$("${as_user[@]}" id -u)"
[ -e "$user_folder" ] && made_user_folder=false || made_user_folder=true
unguarded_start() {
  "${as_user[@]}" env -u XDG_RUNTIME_DIR TMPDIR="$E2E_TMP/missing" HOME="$E2E_TMP/home" \
    XDG_CONFIG_HOME="$E2E_TMP/home/config" "$folder/TNV1500"
}
unguarded_start &
first=$!
main=$(e2e_wait_window "$main_title") || fail "no window without a runtime or temporary folder"
unguarded_start &
second=$!
e2e_wait_exit "$second" || fail "the second copy did not end"
[ "$E2E_STATUS" = 0 ] || fail "the second copy ended with status $E2E_STATUS"
[ "$(xdotool search --onlyvisible --name "$main_title" | wc -l)" = 1 ] || fail "the second copy showed a window"
close_window "$main"
e2e_wait_exit "$first" || fail "the program did not end"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"
[ -d "$user_folder" ] || fail "the lock was not made in $user_folder"
if $made_user_folder; then rmdir "$user_folder" 2>/dev/null || true; fi

# 4. One copy per display: a copy on a second display of the same user runs beside the first.
"$folder/TNV1500" &
first=$!
main=$(e2e_wait_window "$main_title") || fail "the window did not open on the first display"
first_display=$DISPLAY
rm -f "$E2E_TMP/displayfd"
e2e_start_display
"$folder/TNV1500" &
other=$!
other_main=$(e2e_wait_window "$main_title") || fail "the second display got no copy of its own"
close_window "$other_main"
e2e_wait_exit "$other" || fail "the copy on the second display did not end"
DISPLAY=$first_display
e2e_running "$first" || fail "the copy on the first display ended"
close_window "$main"
e2e_wait_exit "$first" || fail "the copy on the first display did not end"

echo "start-up end-to-end: passed"
