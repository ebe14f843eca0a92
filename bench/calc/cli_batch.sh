#!/usr/bin/env bash
# Batch rate and peak memory of tenvara-compare --csv on generated files.
# Usage: bench/calc/cli_batch.sh [build-dir] [rows...]   (default: build 100000 1000000)
set -euo pipefail
here=$(dirname "$0")
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
program="$build/tenvara-compare"
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for rows in "${sizes[@]}"; do
  input="$work/scenarios-$rows.csv"
  # Varied scenarios: every column present, years 1 to 30, rates 3 to 12 %.
  "$here/scenarios.sh" typical "$rows" > "$input"
  log="$work/time-$rows.txt"
  /usr/bin/time -v "$program" --csv < "$input" > "$work/out.csv" 2> "$log" || true
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (k = 1; k <= n; k++) s = s * 60 + t[k]; print s }' "$log")
  cpu=$(awk -F": " '/User time|System time/ { s += $2 } END { print s }' "$log")
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")
  out_rows=$(($(wc -l < "$work/out.csv") - 1))
  awk -v rows="$rows" -v out="$out_rows" -v s="$seconds" -v cpu="$cpu" -v rss="$rss" 'BEGIN {
    printf "%8d rows: %6.2f s wall (%9.0f rows/s), %6.2f s CPU (%9.0f rows/s), peak RSS %d KiB, %d rows written\n", rows, s, rows / s, cpu, rows / cpu, rss, out
  }'
done
