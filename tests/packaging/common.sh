# Helpers of the installation and package tests (sourced).
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The expected installed files, relative to the prefix, sorted.
expected_files() {
  grep -v '^#' "$1" | grep -v '^$' | LC_ALL=C sort
}

# Where an installed file comes from in the source tree: "" for a program,
# "generated" for what the build makes (checked by check_generated), a path
# ending in .gz for a page installed gzipped.
source_of() {
  case "$1" in
    bin/*) echo "" ;;
    share/man/man*/*.gz) echo "man/${1##*/}" ;;
    share/bash-completion/completions/*) echo "contrib/bash-completion/mavikline" ;;
    share/doc/mavikline/examples/mavik.service) echo "generated" ;;
    share/doc/mavikline/examples/*) echo "contrib/${1##*/}" ;;
    */MAVIK.DOC | */copyright | */changelog.gz) echo "generated" ;;
    share/doc/mavikline/*) echo "${1##*/}" ;;
    share/mavikline/mavik.cfg) echo "examples/mavik.cfg" ;;
    share/mavikline/*) echo "headers/${1##*/}" ;;
    *) echo "?" ;;
  esac
}

# The generated files of an installed tree under $1: MAVIK.DOC as a DOS
# reader gets it (ASCII, CR LF, at most 78 columns, every page in it), the
# gzipped files readable, the service running the tree's own mavik.
check_generated() {
  local root=$1 prefix=$2 doc
  for doc in "$root/share/doc/mavikline/MAVIK.DOC" "$root/share/mavikline/MAVIK.DOC"; do
    [ -s "$doc" ] || fail "$doc is missing or empty"
    ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$doc" || fail "$doc holds bytes that are not printable ASCII"
    ! LC_ALL=C grep -qv $'\r$' "$doc" || fail "$doc has lines without CR LF"
    ! LC_ALL=C tr -d '\r' <"$doc" | awk 'length($0) > 78 { bad = 1 } END { exit !bad }' || fail "$doc has lines over 78 columns"
    local page
    for page in 'MAVIK(1)' 'MAVIK.CFG(5)' 'MAVIKCFG(1)' 'MAVIKVU(1)' 'MAVIKDEL(1)'; do
      grep -qF "$page" "$doc" || fail "$doc lacks the page $page"
    done
  done
  gzip -t "$root"/share/man/man*/*.gz "$root/share/doc/mavikline/changelog.gz" || fail "a gzipped file is damaged"
  grep -qx "ExecStart=$prefix/bin/mavik" "$root/share/doc/mavikline/examples/mavik.service" ||
    fail "mavik.service does not run $prefix/bin/mavik"
  ! grep -q '^Environment=.*MAVIK_DRIVES' "$root/share/doc/mavikline/examples/mavik.service" ||
    fail "mavik.service sets MAVIK_DRIVES"
  grep -q '^License: BSD-2-Clause' "$root/share/doc/mavikline/copyright" || fail "copyright lacks the test lists' licence"
}

# Checks a tree installed under prefix directory $2 against list $1, with
# sources in $3 and the prefix it was installed for in $4: exactly the listed
# files, copied unchanged, programs executable and answering --version.
check_installed_tree() {
  local list=$1 root=$2 source=$3 prefix=$4
  [ -d "$root" ] || fail "nothing installed under $root"
  diff -u <(expected_files "$list") <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "installed files under $root differ from $list (- expected, + installed)"
  local path from
  while read -r path; do
    from=$(source_of "$path")
    if [ -z "$from" ]; then
      [ -x "$root/$path" ] || fail "$path is not executable"
      local version
      version=$("$root/$path" --version) || fail "$root/$path --version failed"
      [[ "${version%%$'\n'*}" =~ ^${path##*/}\ \(Mavikline\)\ [0-9]+\.[0-9]+$ ]] ||
        fail "$root/$path --version does not name the program and its version: $version"
    else
      if [[ $path == share/man/*.gz ]]; then
        cmp -s "$source/${from%.gz}" <(gzip -dc "$root/$path") || fail "$path is not ${from%.gz} gzipped"
      elif [ "$from" != generated ]; then
        cmp -s "$source/$from" "$root/$path" || fail "$path is not a copy of $from"
      fi
      [ "$(stat -c %a "$root/$path")" = 644 ] || fail "$path has mode $(stat -c %a "$root/$path"), not 644"
    fi
  done < <(expected_files "$list")
  check_generated "$root" "$prefix"
}

# Runs make in the source tree without the outer make's job server.
run_make() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory "$@"
}
