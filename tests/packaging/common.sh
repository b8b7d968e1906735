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

# Where an installed file comes from in the source tree ("" for a program).
source_of() {
  case "$1" in
    bin/*) echo "" ;;
    share/man/man*/*) echo "man/${1##*/}" ;;
    share/doc/mavikline/examples/*) echo "contrib/${1##*/}" ;;
    share/doc/mavikline/*) echo "${1##*/}" ;;
    share/mavikline/mavik.cfg) echo "examples/mavik.cfg" ;;
    share/mavikline/*) echo "headers/${1##*/}" ;;
    *) echo "?" ;;
  esac
}

# Checks a tree installed under prefix directory $2 against list $1, with
# sources in $3: exactly the listed files, copied unchanged, programs
# executable and answering --version.
check_installed_tree() {
  local list=$1 root=$2 source=$3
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
      cmp -s "$source/$from" "$root/$path" || fail "$path is not a copy of $from"
      [ "$(stat -c %a "$root/$path")" = 644 ] || fail "$path has mode $(stat -c %a "$root/$path"), not 644"
    fi
  done < <(expected_files "$list")
}

# Runs make in the source tree without the outer make's job server.
run_make() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory "$@"
}
