#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into build-fuzz/ and runs each for
# a bounded time over a copy of its seeds, so the checked-in seeds stay as they are.
# Usage: scripts/fuzz.sh [seconds per target, 60 by default]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTENVARA_BUILD_FUZZ=ON -DTENVARA_BUILD_TESTS=OFF -DTENVARA_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null

# folder, target, its seeds within the folder, extra libFuzzer options
targets=(
  "fuzz/settings tenvara_settings_fuzz seeds -max_len=4096"
  "fuzz/update fuzz_update_page corpus -dict=fuzz/update/page.dict"
  "fuzz/update fuzz_update_manifest manifest-seeds -max_len=8192"
)
names=()
for t in "${targets[@]}"; do
  read -r _ name _ <<<"$t"
  names+=("$name")
done
cmake --build "$build" --target "${names[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  read -r folder name seeds options <<<"$t"
  corpus="$work/$name"
  mkdir "$corpus"
  cp -r "$folder/$seeds/." "$corpus"
  echo "Fuzzing $name for ${seconds}s"
  # A crash, a leak or a failed check ends the run with an error and keeps the input in $work.
  # shellcheck disable=SC2086  # the options are words
  if ! LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
      "$build/$folder/$name" -max_total_time="$seconds" -artifact_prefix="$work/" $options \
      "$corpus" 2>"$work/$name.log"; then
    tail -n 60 "$work/$name.log" >&2
    trap - EXIT
    echo "$name failed; its log and the failing input are in $work" >&2
    exit 1
  fi
  tail -n 1 "$work/$name.log"
done
