# Shared steps of the end-to-end tests: a private X server with a window manager, and waits.
# Source this file; it sets DISPLAY and cleans up on exit.

set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()

e2e_cleanup() {
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a free display and openbox on it.
e2e_start_display() {
  local fifo="$E2E_TMP/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  local number
  read -r -t 20 number <"$fifo" || fail "Xvfb did not start"
  export DISPLAY=":$number"
  # The window manager is up once it has claimed the screen. On a loaded machine it can take a
  # while, or give up when another test's server starts at the same moment: then it is started
  # again.
  local attempt wm
  for attempt in 1 2 3; do
    openbox --sm-disable >>"$E2E_TMP/openbox.log" 2>&1 &
    wm=$!
    E2E_PIDS+=($wm)
    for _ in $(seq 300); do
      wmctrl -m >/dev/null 2>&1 && return 0
      e2e_running "$wm" || break
      sleep 0.1
    done
  done
  cat "$E2E_TMP/openbox.log" >&2
  fail "openbox did not start"
}

# Prints the id of the first visible window whose title matches the pattern, waiting up to
# the given number of seconds.
e2e_wait_window() {
  local pattern=$1 seconds=${2:-20} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Whether a process still runs (a finished child that has not been waited for is a zombie).
e2e_running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# Waits for a child process to end and sets E2E_STATUS to its exit status. Not to be called
# in a command substitution: only this shell can wait for its children.
e2e_wait_exit() {
  local pid=$1 seconds=${2:-20}
  for _ in $(seq $((seconds * 10))); do
    if ! e2e_running "$pid"; then
      E2E_STATUS=0
      wait "$pid" || E2E_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits until the window has the input focus.
e2e_wait_active() {
  local id=$1 seconds=${2:-10}
  for _ in $(seq $((seconds * 10))); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until no visible window's title matches the pattern.
e2e_wait_gone() {
  local pattern=$1 seconds=${2:-10}
  for _ in $(seq $((seconds * 10))); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Clicks at a point of a window, given in its own coordinates, with the left button. Dialogs are
# closed this way, with their buttons: a synthetic key could be left over for the next window.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The window (decimal id) that a window belongs to for the window manager, or nothing.
e2e_transient_for() {
  local hex
  hex=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$hex" ] && printf '%d\n' "$hex"
}

# The window manager's state of a window: Normal, Iconic or Withdrawn.
e2e_wm_state() {
  xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'
}

# Waits until the window is in the given window-manager state.
e2e_wait_state() {
  local id=$1 state=$2 seconds=${3:-10}
  for _ in $(seq $((seconds * 10))); do
    [ "$(e2e_wm_state "$id")" = "$state" ] && return 0
    sleep 0.1
  done
  return 1
}

# How many windows the window manager lists with exactly this title.
e2e_count_titled() {
  wmctrl -l | sed -E 's/^0x[0-9a-f]+ +-?[0-9]+ +[^ ]+ //' | grep -cxF -- "$1" || true
}

# A modal dialog belongs to its owner and cannot be minimised on its own: minimising it takes
# the owner along, and activating the owner brings both back with the dialog in front.
e2e_check_owned_dialog() {
  local dialog=$1 owner=$2 name=$3
  [ "$(e2e_transient_for "$dialog")" = "$owner" ] || fail "the $name does not belong to its window"
  xdotool windowminimize "$dialog"
  e2e_wait_state "$dialog" Iconic 5 || fail "the $name did not minimise"
  e2e_wait_state "$owner" Iconic 5 || fail "the $name was minimised on its own, leaving its window blocked"
  wmctrl -i -a "$owner"
  e2e_wait_state "$owner" Normal 5 || fail "activating did not restore the window of the $name"
  e2e_wait_state "$dialog" Normal 5 || fail "activating its window did not bring the $name back"
  e2e_wait_active "$dialog" 5 || fail "the $name did not come to the front"
  sleep 0.5  # the window manager may still be drawing the restore
}

# Closes a dialog by clicking its button at a point of the dialog, and waits until no window
# with the title pattern shows. A click lost while the window manager was still placing the
# dialog is given again; none is given once the dialog is gone.
e2e_close_with_button() {
  local dialog=$1 x=$2 y=$3 pattern=$4
  for _ in 1 2 3; do
    e2e_click "$dialog" "$x" "$y"
    e2e_wait_gone "$pattern" 3 && return 0
  done
  return 1
}

# The top of the main window's toolbar in the window's own coordinates: it sits below the menu
# bar, so it is the client height less the form's 384.
e2e_toolbar_top() {
  local HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep '^HEIGHT=')"
  echo $((HEIGHT - 384))
}

# Clicks the toolbar button whose left edge is given: Reset 3, update 29, help 55, About 81.
e2e_click_toolbar() {
  local main=$1 left=$2
  e2e_click "$main" $((left + 13)) $(($(e2e_toolbar_top "$main") + 3 + 13))
}
