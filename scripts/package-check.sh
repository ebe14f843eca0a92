#!/usr/bin/env bash
# Makes the Debian package from the optimized build, installs it on this machine, starts the
# installed program under a private X server as an ordinary user, and removes the package again.
# Needs root (or sudo) and the build of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tenvara_*.deb)
dpkg-deb --field "$deb" Depends
# The listing is read whole first: grep -q on the pipe would stop early and kill dpkg-deb with a
# broken pipe.
contents=$(dpkg-deb --contents "$deb")
grep './usr/share/applications/.*\.desktop$' <<<"$contents" >/dev/null
grep './usr/lib/tenvara/tenvara-network\.so$' <<<"$contents" >/dev/null

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$PWD/$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq tenvara >/dev/null' EXIT

source tests/e2e/lib.sh
e2e_start_display
home="$E2E_TMP/home"
mkdir -m 700 "$home"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$E2E_TMP"
  chown nobody "$home"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" LANG=en_US.UTF-8 tenvara &
app=$!
main=$(e2e_wait_window '^Tenvara, 1\.5\.00$') || fail "the installed program did not show its window"
e2e_wait_window '^Tenvara Help$' >/dev/null || fail "the installed program did not find its help"
wmctrl -i -c "$main"
e2e_wait_exit "$app" || fail "the installed program did not end"
[ "$E2E_STATUS" = 0 ] || fail "the installed program ended with status $E2E_STATUS"
grep -qx 'Run=1' "$home/.config/tenvara/FreeTNV.ini" || fail "the installed program kept no settings"
man -w tenvara-compare >/dev/null || fail "the man page is not found"

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq tenvara >/dev/null
trap - EXIT
[ ! -e /usr/bin/tenvara ] || fail "the package left the program behind"
echo "Debian package: built, installed, started and removed"
