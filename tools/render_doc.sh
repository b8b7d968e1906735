#!/usr/bin/env bash
# Renders the man pages into MAVIK.DOC, the manual as a DOS user reads it:
# plain ASCII at 78 columns with CR LF line ends, the pages one after another.
# Usage: render_doc.sh OUTPUT PAGE...
set -euo pipefail
output=$1
shift
{
  first=1
  for page in "$@"; do
    ((first)) || printf '\n\n'
    first=0
    # -Tascii gives ASCII only; -P-cbou no overstrike, underline or colour.
    LC_ALL=C groff -man -t -Tascii -rLL=78n -P-cbou "$page"
  done
} | sed 's/$/\r/' >"$output.tmp"
mv "$output.tmp" "$output"
