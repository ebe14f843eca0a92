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
  openbox >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  # The window manager is up once it has claimed the screen.
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && return 0
    sleep 0.1
  done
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
