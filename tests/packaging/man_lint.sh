#!/usr/bin/env bash
# Every man page formats without a single groff warning.
# Usage: man_lint.sh MAN_DIR
source "$(dirname "$0")/common.sh"
man_dir=$1
shopt -s nullglob
pages=("$man_dir"/*.[1-8])
((${#pages[@]} > 0)) || fail "no man pages in $man_dir"
status=0
for page in "${pages[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 groff -ww -z -man -t "$page" 2>&1) || true
  if [ -n "$warnings" ]; then
    echo "FAIL: ${page##*/}:" >&2
    echo "$warnings" >&2
    status=1
  fi
  # Each page names itself in its title line and its NAME section.
  name=${page##*/}
  name=${name%.*}
  section=${page##*.}
  grep -qi "^\.TH ${name//./\\.} ${section} " "$page" || { echo "FAIL: ${page##*/} has no .TH ${name^^} $section" >&2; status=1; }
  grep -A1 '^\.SH NAME' "$page" | grep -q "^${name//./\\.} \\\\- " || { echo "FAIL: ${page##*/}: NAME does not start with $name \\-" >&2; status=1; }
done
exit $status
