#!/usr/bin/env bash
# The bash completion, loaded as bash-completion loads it (by program name,
# in a plain bash without bash-completion's helpers): each program has its
# completion function, and Tab offers its options and the files it takes.
# Usage: completion_test.sh COMPLETION_FILE
source "$(dirname "$0")/common.sh"
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mavik-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/BBS" "$work/sub dir"
touch "$work/MAVIK.CFG" "$work/other.cfg" "$work/notes.txt" "$work/TUTOR_01.HDR" "$work/slim.hdr" "$work/BBS/BBS.CFG"

# What Tab offers after the words, sorted, one a line.
offers() {
  (
    cd "$work"
    # shellcheck disable=SC1090
    source "$script"
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    spec=$(complete -p "$1") || exit 1
    function=$(sed -n 's/^complete -F \([^ ]*\) .*/\1/p' <<<"$spec")
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
  )
}

status=0
check() {  # expected (lines joined by blanks), words...
  local expected=$1
  shift
  local got
  got=$(offers "$@" | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$expected" ]; then
    echo "FAIL: Tab after '$*' offers '$got', expected '$expected'" >&2
    status=1
  fi
}

# A word the offers must include (for a start such as "/", where the root's
# directories come too).
check_includes() {  # expected word, words...
  local expected=$1
  shift
  offers "$@" | grep -qxF -- "$expected" || {
    echo "FAIL: Tab after '$*' does not offer '$expected'" >&2
    status=1
  }
}

for program in mavik mavikcfg mavikvu mavikdel; do
  spec=$(bash --norc --noprofile -c "source '$script' && complete -p $program") ||
    fail "no completion for $program after loading $script"
  [[ $spec == "complete -F "*" $program" ]] || fail "$program: unexpected completion: $spec"
  check "BBS/BBS.CFG" "$program" "BBS/"
  check "MAVIK.CFG" "$program" "M"
  check "sub dir" "$program" "s"
done
for program in mavik mavikcfg; do
  check "BBS MAVIK.CFG other.cfg sub dir" "$program" ""
  check "--help --version" "$program" "--"
done
check "-1 -2 BBS MAVIK.CFG other.cfg sub dir" mavikdel ""
check "--help --version -1 -2" mavikdel "-"
check "/1" mavikdel "/1"
check_includes "/2" mavikdel "/"
check_includes "/usr" mavikdel "/"
check "BBS MAVIK.CFG other.cfg sub dir" mavikdel "-2" ""
check "BBS MAVIK.CFG other.cfg sub dir" mavikdel "/1" ""
check "BBS MAVIK.CFG other.cfg sub dir" mavikvu ""
check "--check --help --version" mavikvu "--"
check "BBS TUTOR_01.HDR slim.hdr sub dir" mavikvu --check ""
check "TUTOR_01.HDR" mavikvu --check "T"
[ $status -eq 0 ] && echo "completion of mavik, mavikcfg, mavikvu and mavikdel: options and files as expected"
exit $status
