#!/usr/bin/env bash
# The systemd units of contrib/ pass `systemd-analyze verify`, run against an
# installed copy of the release tree (the service runs that copy's mavik,
# written in for the prefix; the man pages they name are its own). Exits 77, a skip, without
# systemd-analyze: the units are then only installed as documentation.
# Usage: units_test.sh RELEASE_DIR
source "$(dirname "$0")/common.sh"
release_dir=$1
if ! command -v systemd-analyze >/dev/null; then
  echo "systemd-analyze is not installed: the units are not verified"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/mavik-units-XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$release_dir" --prefix "$work/usr" >/dev/null
examples=$work/usr/share/doc/mavikline/examples
grep -qx "ExecStart=$work/usr/bin/mavik" "$examples/mavik.service" || fail "mavik.service does not run $work/usr/bin/mavik"
man_check=--man=no
command -v man >/dev/null && man_check=--man=yes
MANPATH=$work/usr/share/man systemd-analyze verify "$man_check" "$examples/mavik.service" "$examples/mavik.timer" ||
  fail "systemd-analyze verify refuses the units"
echo "mavik.service and mavik.timer verified ($man_check)"
