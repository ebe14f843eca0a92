#!/bin/sh
# Runs a test program with TENVARA_NOEXEC_FOLDER naming a fresh file system mounted "noexec",
# inside a user and mount namespace of its own. Where no namespace can be made, the program runs
# without it and skips what needs the mount.
folder=$(mktemp -d) || exit 1
if unshare -rm true 2>/dev/null; then
  unshare -rm sh -c 'mount -t tmpfs -o noexec tenvara-noexec "$1" || exit 1
    export TENVARA_NOEXEC_FOLDER="$1"; shift; exec "$@"' sh "$folder" "$@"
else
  "$@"
fi
status=$?
rmdir "$folder"
exit $status
