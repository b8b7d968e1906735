#!/usr/bin/env bash
# `make package` builds the Debian package from the release tree: its control
# fields, exactly the listed files under /usr, and programs that run from an
# unpacked copy.
# Usage: package_test.sh SOURCE_DIR RELEASE_DIR FILE_LIST
source "$(dirname "$0")/common.sh"
source_dir=$1 release_dir=$2 list=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/mavik-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

rm -f "$release_dir"/mavikline_*.deb
# lintian is the Packaging.Lintian test's, where it is installed.
run_make -C "$source_dir" package RELEASE_DIR="$release_dir" LINTIAN=no >"$work/make.log" 2>&1 || {
  cat "$work/make.log" >&2
  fail "make package failed"
}
arch=$(dpkg --print-architecture)
deb=$release_dir/mavikline_2.1_$arch.deb
[ -f "$deb" ] || fail "no $deb; built: $(ls "$release_dir"/*.deb 2>/dev/null)"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mavikline ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.1 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = comm ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer is not 'Name <address>': $(field Maintainer)"
# The Depends dpkg-shlibdeps worked out: the C and C++ runtimes, versioned.
depends=$(field Depends)
for library in libc6 libstdc++6; do
  [[ ", $depends" == *", $library (>= "[0-9]* ]] || fail "Depends lacks a versioned $library: $depends"
done
# mavikvu's editor key falls back on sensible-editor.
[[ ", $depends," == *", sensible-utils,"* ]] || fail "Depends lacks sensible-utils: $depends"
description=$(field Description)
[[ "$description" == "file list headers for a RemoteAccess BBS"* ]] || fail "Description: $description"
for program in $(expected_files "$list" | sed -n 's|^bin/||p'); do
  grep -q "^ $program: " <<<"$description" || fail "the description does not name $program"
done
info=$(dpkg-deb --info "$deb") || fail "dpkg-deb --info cannot read $deb"
[[ "$info" == *" Package: mavikline"* ]] || fail "dpkg-deb --info shows no package name: $info"

# Contents: the listed files under /usr and the drives file, nothing else.
diff -u <({ expected_files "$list" | sed 's|^|/usr/|'; echo /etc/mavikline/drives; } | LC_ALL=C sort) \
  <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | LC_ALL=C sort) ||
  fail "the package's files differ from $list (- expected, + in the package)"
contents=$(dpkg-deb --contents "$deb")
owners=$(awk '{print $2}' <<<"$contents" | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root/root: $owners"

# Unpacked into a scratch root, the programs run and name the package's version.
dpkg-deb -x "$deb" "$work/root"
check_installed_tree "$list" "$work/root/usr" "$source_dir" /usr
cmp -s "$source_dir/contrib/drives" "$work/root/etc/mavikline/drives" || fail "/etc/mavikline/drives is not contrib/drives"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/mavikline/drives ||
  fail "/etc/mavikline/drives is no conffile"
for program in $(expected_files "$list" | sed -n 's|^bin/||p'); do
  binary=$work/root/usr/bin/$program
  version=$("$binary" --version)
  [ "${version%%$'\n'*}" = "$program (Mavikline) $(field Version)" ] ||
    fail "$program --version does not show the package version $(field Version): $version"
  needed=$(readelf -d "$binary" | grep NEEDED) || fail "$program is no dynamic ELF binary"
  [[ "$needed" != *libasan* && "$needed" != *libubsan* ]] || fail "$program in the package is a sanitizer build"
done

echo "package $(basename "$deb"): Depends: $depends"
