#!/usr/bin/env bash
# Every man page fits a terminal of 80 columns (MANWIDTH=80), and every
# message its DIAGNOSTICS quote is one the program prints: each literal part
# of a quoted message (the parts between the italic placeholders) stands in a
# string of the program's sources (its folder, common/ and platform/), with
# the version formatted in as the program does. The binaries are no witness:
# an optimised build keeps short strings as immediate operands.
# Usage: man_width_messages.sh MAN_DIR SOURCE_DIR
source "$(dirname "$0")/common.sh"
man_dir=$1 source_dir=$2
shopt -s nullglob
pages=("$man_dir"/*.[1-8])
((${#pages[@]} > 0)) || fail "no man pages in $man_dir"

# The page rendered as `MANWIDTH=80 man` shows it: man-db where it is
# installed, else groff with the same line length.
render() {
  if command -v man >/dev/null; then
    MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$1" 2>&1 | sed 's/.\x08//g'
  else
    LC_ALL=C.UTF-8 groff -man -t -Tutf8 -rLL=80n -P-cbou "$1" 2>&1
  fi
}

# The literal parts of the message tags (the lines after .TP and .TQ) of the
# DIAGNOSTICS section, one a line, groff escapes undone. In `.RI` the roman
# arguments are literal and the italic ones placeholders.
message_parts() {
  awk '
    /^\.SH / { inside = ($0 ~ /^\.SH DIAGNOSTICS/); next }
    !inside { next }
    /^\.T[PQ]$/ { tag = 1; next }
    tag {
      tag = 0
      if ($0 !~ /^\./) { print; next }
      if ($0 !~ /^\.RI /) next
      line = substr($0, 5); n = 0; arg = ""; quoted = 0; started = 0
      for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (c == "\"" && !(quoted && substr(line, i + 1, 1) == "\"")) { quoted = !quoted; started = 1; continue }
        if (c == " " && !quoted) { if (started) { if (n % 2 == 0) print arg; n++; arg = ""; started = 0 } continue }
        arg = arg c; started = 1
      }
      if (started && n % 2 == 0) print arg
    }' "$1" |
    sed -e 's/\\(dq/"/g' -e "s/\\\\(aq/'/g" -e 's/\\-/-/g' -e 's/\\ / /g' -e 's/\\&//g' -e 's/\\e/\\/g'
}

status=0
for page in "${pages[@]}"; do
  name=${page##*/}
  wide=$(render "$page" | awk 'length($0) > 80 { printf "  %d columns: %s\n", length($0), $0 }')
  if [ -n "$wide" ]; then
    echo "FAIL: $name has lines over 80 columns at MANWIDTH=80:" >&2
    echo "$wide" >&2
    status=1
  fi
  # The program whose messages the page quotes: the configuration's are mavik's.
  program=${name%%.*}
  case $program in
    mavik) folder=generator ;;
    mavikdel) folder=remover ;;
    mavikcfg) folder=setup ;;
    mavikvu) folder=viewer ;;
    *) fail "$name: no program of that name" ;;
  esac
  sources=$(find "$source_dir/$folder" "$source_dir/common" "$source_dir/platform" \
    \( -name '*.cpp' -o -name '*.h' \) ! -name '*_test.cpp' -print0 | xargs -0 cat)
  checked=0
  while IFS= read -r part; do
    [ ${#part} -ge 3 ] || continue
    checked=$((checked + 1))
    literal=${part//\\/\\\\}
    literal=${literal//\"/\\\"}
    if ! grep -qF -- "$literal" <<<"$sources" && ! grep -qF -- "${literal//v2.1/v%s}" <<<"$sources"; then
      echo "FAIL: $name quotes \"$part\", which $program does not print" >&2
      status=1
    fi
  done < <(message_parts "$page")
  echo "$name: $checked quoted message parts found in the sources of $program"
done
exit $status
