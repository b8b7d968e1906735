#!/usr/bin/env bash
# Installs the Debian packages that building and testing Mavikline need, when
# they are missing. As root it runs apt-get; otherwise it says what to run.
# With the argument "fuzz": what the fuzz build needs (clang and libFuzzer);
# with "package": what `make package` needs besides (lintian checks the
# package; the tests check it only where lintian is installed, so CI does
# without its hundred megabytes).
set -euo pipefail

# libfaketime pins the clock of end-to-end runs; tmux runs the programs in a
# real terminal for the tests; groff-base checks the man pages; dpkg-dev gives
# dpkg-shlibdeps, which works out the Debian package's Depends.
packages=(cmake g++ make ninja-build libgtest-dev googletest faketime libfaketime tmux groff-base dpkg-dev)
if [[ "${1:-}" == fuzz ]]; then
  packages=(cmake make ninja-build clang libclang-rt-dev)
elif [[ "${1:-}" == package ]]; then
  packages=(dpkg-dev lintian)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done
((${#missing[@]} == 0)) && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update </dev/null
apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
