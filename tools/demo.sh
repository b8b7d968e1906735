#!/usr/bin/env bash
# Builds a small RemoteAccess installation under build/demo and runs mavik on
# it twice: once with the extended ASCII standard header, once with the
# custom header template MAVIK.HDR. Shows what it wrote.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/release}" && pwd)
demo=$top/build/demo

"$bin/make_installation" demo "$demo" >/dev/null
export MAVIK_DRIVES="C=$demo/c;D=$demo/d"
cd "$demo/c/MAVIK"

show() {  # file, lines: print a file's head as UTF-8 (the lists are CP437)
  if [ -t 1 ]; then printf '\n\033[1m==> %s\033[0m\n' "${1#$demo/}"; else printf '\n==> %s\n' "${1#$demo/}"; fi
  head -n "$2" "$1" | iconv -f CP437 -t UTF-8 | tr -d '\r'
}

echo "Demo installation: $demo (MAVIK_DRIVES=$MAVIK_DRIVES)"
echo
set +e
"$bin/mavik"
status=$?
set -e
echo "mavik exit level: $status"
show "$demo/c/FILES/GAMES/FILES.BBS" 16

# The same run with the custom header template next to MAVIK.CFG.
sed -i '9s/^2\r$/3\r/' MAVIK.CFG
set +e
"$bin/mavik" >/dev/null
status=$?
set -e
echo
echo "Second run with the custom header MAVIK.HDR: exit level $status"
show "$demo/c/FILES/GAMES/FILES.BBS" 12
show "$demo/c/MAVIK/ALLFILES.TXT" 22
show "$demo/c/MAVIK/FILEAREA.ASC" 20
[ -f mavik.err ] && show "$demo/c/MAVIK/mavik.err" 20
echo
echo "The file lists of the demo:"
find "$demo/c/FILES" "$demo/c/RA/LISTS" -iname 'files.*' | sort | while read -r list; do
  if LC_ALL=C grep -q $'\xff' "$list"; then state="has a header"; else state="left as it was (excluded area)"; fi
  printf '  %-60s %s\n' "$list" "$state"
done

# The tutorial and example headers beside MAVIK.CFG, for the viewer, and
# the manual, as a DOS installation keeps it.
cp "$top"/headers/*.HDR "$demo/c/MAVIK/"
cp "$bin/generated/MAVIK.DOC" "$demo/c/MAVIK/"
echo
echo "Header templates to look at: $(cd "$demo/c/MAVIK" && ls *.HDR | tr '\n' ' ')"
echo "The manual beside MAVIK.CFG: $demo/c/MAVIK/MAVIK.DOC"
if [ -x "$bin/mavikvu" ]; then
  echo "View them (start with TUTOR_01) in a terminal of at least 80x25:"
  echo "  cd $demo/c/MAVIK && MAVIK_DRIVES='$MAVIK_DRIVES' $bin/mavikvu"
fi
