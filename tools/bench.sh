#!/usr/bin/env bash
# Times mavik on generated installations of 200 areas against the floor (the
# work any implementation must do: read each list, list each directory, stat
# each listed file, write the list's bytes durably and again to a master
# list), and reports peak memory. Wall times are the median of five runs,
# floor and mavik taking turns, since a shared machine is noisy.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/release}" && pwd)
work=$top/build/bench
runs=5

measure() {  # command...: appends "seconds KiB" of one run to $work/times
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  cat "$work/time.txt" >>"$work/times"
}

median() {  # file: median seconds and the largest peak KiB of its runs
  sort -n "$1" | awk '{ s[NR] = $1; if ($2 > k) k = $2 } END { printf "%.2f %d\n", s[int((NR + 1) / 2)], k }'
}

mkdir -p "$work"
for entries in 2500 10000; do
  root=$work/i$entries
  echo "== 200 areas x $entries entries"
  if [ "$(cat "$root/entries" 2>/dev/null)" != "$entries" ]; then
    "$bin/make_installation" bench "$root" 200 "$entries"
    echo "$entries" >"$root/entries"
    fresh=1
  else
    fresh=0
  fi
  export MAVIK_DRIVES="C=$root/c"
  cd "$root/c/MAVIK"
  sync
  "$bin/bench_floor" "$root" >/dev/null  # warm the page cache for both sides
  if [ "$fresh" = 1 ]; then
    : >"$work/times"; measure "$bin/mavik"
    read -r secs kib <"$work/times"
    printf '%-30s %8.2f s  %8d KiB peak\n' "mavik, first run (adds headers)" "$secs" "$kib"
  fi
  : >"$work/floor.times"; : >"$work/mavik.times"
  for _ in $(seq "$runs"); do
    : >"$work/times"; measure "$bin/bench_floor" "$root"; cat "$work/times" >>"$work/floor.times"
    : >"$work/times"; measure "$bin/mavik"; cat "$work/times" >>"$work/mavik.times"
  done
  read -r floor_s floor_k < <(median "$work/floor.times")
  read -r mavik_s mavik_k < <(median "$work/mavik.times")
  printf '%-30s %8.2f s  %8d KiB peak\n' "floor (median of $runs)" "$floor_s" "$floor_k"
  printf '%-30s %8.2f s  %8d KiB peak\n' "mavik, rewrite (median of $runs)" "$mavik_s" "$mavik_k"
  awk -v m="$mavik_s" -v f="$floor_s" 'BEGIN { if (f > 0) printf "ratio mavik / floor: %.2f\n", m / f }'
  cd "$top"
done
