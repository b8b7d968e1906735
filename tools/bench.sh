#!/usr/bin/env bash
# Times mavik on generated installations of 200 areas against the floor (the
# work any implementation must do: read each list, list each directory, stat
# each listed file, write the bytes), and reports peak memory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/release}" && pwd)
work=$top/build/bench

measure() {  # label, command...: prints wall seconds and peak KiB
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  read -r secs kib < "$work/time.txt"
  printf '%-28s %8.2f s  %8d KiB peak\n' "$label" "$secs" "$kib"
  echo "$secs $kib"  >"$work/last.txt"
}

mkdir -p "$work"
for entries in 2500 10000; do
  root=$work/i$entries
  echo "== 200 areas x $entries entries"
  "$bin/make_installation" bench "$root" 200 "$entries"
  export MAVIK_DRIVES="C=$root/c"
  cd "$root/c/MAVIK"
  sync
  # Warm the page cache once so both sides read from memory.
  "$bin/bench_floor" "$root" >/dev/null
  measure "floor" "$bin/bench_floor" "$root"; read -r floor_s floor_k < "$work/last.txt"
  measure "mavik (first run)" "$bin/mavik"
  measure "mavik (rewrite)" "$bin/mavik"; read -r mavik_s mavik_k < "$work/last.txt"
  awk -v m="$mavik_s" -v f="$floor_s" 'BEGIN { if (f > 0) printf "ratio mavik / floor: %.2f\n", m / f }'
  cd "$top"
done
