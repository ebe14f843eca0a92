#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: once on the optimized build and once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTENVARA_SANITIZE=ON -DTENVARA_BUILD_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j "$jobs"
