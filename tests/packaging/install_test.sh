#!/usr/bin/env bash
# `make install` stages exactly the listed files under DESTDIR and PREFIX,
# with /usr/local when no PREFIX is given.
# Usage: install_test.sh SOURCE_DIR RELEASE_DIR FILE_LIST
source "$(dirname "$0")/common.sh"
source_dir=$1 release_dir=$2 list=$3
stage=$(mktemp -d "${TMPDIR:-/tmp}/mavik-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT

run_make -C "$source_dir" install RELEASE_DIR="$release_dir" DESTDIR="$stage/default" >/dev/null
check_installed_tree "$list" "$stage/default/usr/local" "$source_dir" /usr/local
[ "$(ls -A "$stage/default")" = usr ] || fail "make install wrote outside the prefix: $(ls -A "$stage/default")"

run_make -C "$source_dir" install RELEASE_DIR="$release_dir" DESTDIR="$stage/opt" PREFIX=/opt/mavikline >/dev/null
check_installed_tree "$list" "$stage/opt/opt/mavikline" "$source_dir" /opt/mavikline
[ "$(ls -A "$stage/opt")" = opt ] || fail "make install PREFIX=/opt/mavikline wrote outside it"
echo "make install: $(expected_files "$list" | wc -l) files under /usr/local and /opt/mavikline"
