#!/usr/bin/env bash
# `make package` with its lintian check: no error and no warning. Prints the
# pedantic and informational tags too, which only the release notes explain.
# Exits 77, a skip, where lintian is not installed.
# Usage: lintian_test.sh SOURCE_DIR RELEASE_DIR
source "$(dirname "$0")/common.sh"
source_dir=$1 release_dir=$2
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: the package is not checked (tools/install-deps.sh package installs it)"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/mavik-lintian-XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -f "$release_dir"/mavikline_*.deb
run_make -C "$source_dir" package RELEASE_DIR="$release_dir" >"$work/make.log" 2>&1 || {
  cat "$work/make.log" >&2
  fail "make package failed, or lintian found errors or warnings"
}
echo "lintian --pedantic -I:"
lintian --pedantic -I "$release_dir"/mavikline_*.deb || true
