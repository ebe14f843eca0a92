#!/usr/bin/env bash
# Sets everything up, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -x build/TNV1500 ]; then
  exec build/TNV1500
else
  exec build/tenvara-compare
fi
