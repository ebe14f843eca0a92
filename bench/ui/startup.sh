#!/bin/bash
# Start-up as a user sees it: from the process's start to its main window being mapped, for the
# program and for a bare Qt window of the same client size, on a private X server with a window
# manager. The two alternate run by run, so both see the same machine; prints the medians and
# their ratio, of the time and of the processor time used until then (which other work on the
# machine disturbs less).
# Without a session bus, as on a bare X server, both programs look one up when they start (the
# accessibility bridge waits for it); --session-bus runs them on a desktop's terms, with a bus
# already running.
# Usage: bench/ui/startup.sh [BUILD_DIR] [RUNS] [--session-bus]
source "$(dirname "$0")/../../tests/e2e/lib.sh"

build=$(cd "${1:-build}" && pwd)
runs=${2:-30}
timer=$build/bench/ui/tenvara_bench_time_to_map
[ -x "$timer" ] || fail "build the benchmarks first: $timer is missing"

unset QT_QPA_PLATFORM
e2e_start_display
if [ "${3:-}" = --session-bus ]; then
  eval "$(dbus-launch --sh-syntax)"
  E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
else
  unset DBUS_SESSION_BUS_ADDRESS
fi

# The program as it starts after its first run: its help file beside it and a settings file
# with Run=1, so no help opens. The bare window lies in the same folder.
folder=$E2E_TMP/program
mkdir "$folder"
cp "$build/TNV1500" "$build/freetnv.hlp" "$build/tenvara-network.so" "$build/bench/ui/tenvara_bench_bare_window" "$folder/"
printf '[GeneralValues]\nRun=1\n' >"$folder/FreeTNV.ini"
# The timer ends the program without a close: a fresh runtime folder for each start keeps the
# single-instance lock of the last one from lingering.
export XDG_CONFIG_HOME=$E2E_TMP/config

time_one() {
  local runtime
  runtime=$(mktemp -d "$E2E_TMP/runtime.XXXXXX")
  XDG_RUNTIME_DIR=$runtime "$timer" "$folder/$1"
  rm -rf "$runtime"
}

# The median of a column of the timer's lines.
median() { awk -v c="$1" '{ print $c }' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the page cache and the fonts' caches first.
for _ in 1 2 3; do
  time_one TNV1500 >/dev/null
  time_one tenvara_bench_bare_window >/dev/null
done

: >"$E2E_TMP/program.ms"
: >"$E2E_TMP/bare.ms"
for i in $(seq "$runs"); do
  if ((i % 2)); then
    time_one TNV1500 >>"$E2E_TMP/program.ms"
    time_one tenvara_bench_bare_window >>"$E2E_TMP/bare.ms"
  else
    time_one tenvara_bench_bare_window >>"$E2E_TMP/bare.ms"
    time_one TNV1500 >>"$E2E_TMP/program.ms"
  fi
done

libraries() { ldd "$1" | wc -l; }
printf 'start to window mapped, median of %d runs     time   processor\n' "$runs"
printf '  %-12s (%2d shared libraries) %8.1f ms %8.1f ms\n' TNV1500 \
  "$(libraries "$folder/TNV1500")" "$(median 1 <"$E2E_TMP/program.ms")" \
  "$(median 2 <"$E2E_TMP/program.ms")"
printf '  %-12s (%2d shared libraries) %8.1f ms %8.1f ms\n' "bare window" \
  "$(libraries "$folder/tenvara_bench_bare_window")" "$(median 1 <"$E2E_TMP/bare.ms")" \
  "$(median 2 <"$E2E_TMP/bare.ms")"
for c in 1 2; do
  ratio[c]=$(awk -v p="$(median "$c" <"$E2E_TMP/program.ms")" -v b="$(median "$c" <"$E2E_TMP/bare.ms")" \
    'BEGIN { printf "%.2f", p / b }')
done
printf '  %-36s %8s    %8s\n' ratio "${ratio[1]}" "${ratio[2]}"
