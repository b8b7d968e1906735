#!/usr/bin/env bash
# Times mavik on generated installations against the floor (the work any
# implementation must do: read each list, list each directory, stat each
# listed file, write the list's bytes durably and again to a master list),
# single-threaded and on as many threads as mavik's lookahead, and reports
# peak memory. Every figure is the median of five runs, the programs taking
# turns within each round, since a shared machine is noisy: the ratios come
# from runs made side by side.
#
#   warm   200 areas x 2,500 entries (500,000 files), page cache warm
#   cold   the same after dropping the page cache before every run (as root
#          where /proc/sys/vm/drop_caches may be written; else skipped)
#   slow   20 areas x 1,000 entries, every stat of a path made to wait
#          200 us (bench_slow_stat.so preloaded): MAVIK_THREADS=1 against
#          the default
#   split  mavik's own work shared out with nothing shared at all: four
#          single-threaded runs at once, each on an installation of its own
#          holding a quarter of the areas (50 x 2,500), against the floor on
#          4 threads and mavik on the whole. Spreading one run over
#          threads can hardly do better; what this leaves above the floor is
#          the work mavik does besides the I/O (parsing, formatting, the
#          index of names without regard to case)
#   big    peak memory of one area holding a 200,000-line list
#
# BENCH_LARGE=1 adds 200 areas x 10,000 entries (warm only).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/release}" && pwd)
work=$top/build/bench
runs=5
threads=8  # mavik's default lookahead
mkdir -p "$work"

echo "load before the benchmark: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

can_drop_caches() { [ "$(id -u)" = 0 ] && { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; }

make_root() {  # name areas entries: a generated installation, made once
  local root=$work/$1
  if [ "$(cat "$root/shape" 2>/dev/null)" != "$2x$3" ]; then
    rm -rf "$root"
    "$bin/make_installation" bench "$root" "$2" "$3" >/dev/null
    echo "$2x$3" >"$root/shape"
    (cd "$root/c/MAVIK" && MAVIK_DRIVES="C=$root/c" "$bin/mavik" >/dev/null)  # the headers go on once
  fi
  echo "$root"
}

# run label cold command...: one timed run appended to $work/<label>.times
run() {
  local label=$1 cold=$2
  shift 2
  if [ "$cold" = 1 ]; then sync; echo 3 >/proc/sys/vm/drop_caches; fi
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  cat "$work/time.txt" >>"$work/$label.times"
}

median() {  # label: median seconds and the largest peak KiB of its runs
  sort -n "$work/$1.times" | awk '{ s[NR] = $1; if ($2 > k) k = $2 } END { printf "%.2f %d\n", s[int((NR + 1) / 2)], k }'
}

show() {  # label description
  read -r secs kib < <(median "$1")
  printf '  %-38s %7.2f s  %8d KiB peak\n' "$2" "$secs" "$kib"
}

ratio() {  # description labelA labelB: median A / median B
  read -r a _ < <(median "$2")
  read -r b _ < <(median "$3")
  awk -v a="$a" -v b="$b" -v d="$1" 'BEGIN { if (b > 0) printf "  %-38s %7.2fx\n", d, a / b }'
}

# compare name cold: floor on 1, 4 and $threads threads against mavik on
# 1, 4 and $threads, in turns
compare() {
  local root=$1 cold=$2
  local labels="floor1 floor4 floor$threads mavik1 mavik4 mavik$threads"
  for label in $labels; do : >"$work/$label.times"; done
  export MAVIK_DRIVES="C=$root/c"
  cd "$root/c/MAVIK"
  [ "$cold" = 1 ] || "$bin/bench_floor" "$root" >/dev/null  # warm the page cache for every side
  for _ in $(seq "$runs"); do
    for n in 1 4 "$threads"; do
      run "floor$n" "$cold" "$bin/bench_floor" "$root" "$n"
      run "mavik$n" "$cold" env MAVIK_THREADS="$n" "$bin/mavik"
    done
  done
  cd "$top"
  for n in 1 4 "$threads"; do show "floor$n" "floor, $n thread(s)"; done
  for n in 1 4 "$threads"; do show "mavik$n" "mavik, MAVIK_THREADS=$n"; done
  ratio "mavik ($threads) / floor (1)" "mavik$threads" floor1
  ratio "mavik (4) / floor (4)" mavik4 floor4
  ratio "mavik ($threads) / floor ($threads)" "mavik$threads" "floor$threads"
  ratio "mavik ($threads) / floor (4)" "mavik$threads" floor4
}

root=$(make_root i2500 200 2500)
echo "== warm: 200 areas x 2500 entries (median of $runs)"
compare "$root" 0

echo "== cold: 200 areas x 2500 entries, page cache dropped before each run (median of $runs)"
if can_drop_caches; then
  compare "$root" 1
else
  echo "  skipped: dropping the page cache needs root and a writable /proc/sys/vm/drop_caches"
fi

# The four quarters, made once; split_runs runs mavik alone on each at once.
quarters=()
for k in 1 2 3 4; do quarters+=("$(make_root "quarter$k" 50 2500)"); done
split_runs=(bash -c 'bin=$1; shift
  for root; do (cd "$root/c/MAVIK" && MAVIK_DRIVES="C=$root/c" MAVIK_THREADS=1 "$bin/mavik" >/dev/null) & done
  wait' split_runs "$bin" "${quarters[@]}")
root=$(make_root i2500 200 2500)  # made above
echo "== split: 4 single-threaded runs at once on a quarter of the areas each (median of $runs)"
for label in floor4 "mavik$threads" split; do : >"$work/$label.times"; done
"$bin/bench_floor" "$root" >/dev/null
"${split_runs[@]}"  # the quarters' pages in the cache too
for _ in $(seq "$runs"); do
  run floor4 0 "$bin/bench_floor" "$root" 4
  (cd "$root/c/MAVIK" && MAVIK_DRIVES="C=$root/c" run "mavik$threads" 0 "$bin/mavik")
  run split 0 "${split_runs[@]}"
done
show floor4 "floor, 4 threads"
show "mavik$threads" "mavik, MAVIK_THREADS=$threads"
show split "mavik, 4 runs on a quarter each"
ratio "split / floor (4)" split floor4
ratio "mavik ($threads) / split" "mavik$threads" split

# single_and_default root name [env assignments...]: mavik with MAVIK_THREADS=1
# against the default, in turns
single_and_default() {
  local root=$1 name=$2
  shift 2
  : >"$work/${name}1.times"; : >"$work/$name$threads.times"
  export MAVIK_DRIVES="C=$root/c"
  cd "$root/c/MAVIK"
  for _ in $(seq "$runs"); do
    run "${name}1" 0 env "$@" MAVIK_THREADS=1 "$bin/mavik"
    run "$name$threads" 0 env "$@" "$bin/mavik"
  done
  cd "$top"
  show "${name}1" "mavik, MAVIK_THREADS=1"
  show "$name$threads" "mavik, default ($threads threads)"
}

root=$(make_root slow 20 1000)
echo "== slow metadata: 20 areas x 1000 entries, 200 us a stat (median of $runs)"
single_and_default "$root" slow LD_PRELOAD="$bin/bench_slow_stat.so"
ratio "MAVIK_THREADS=1 / default (speed-up)" slow1 "slow$threads"

root=$(make_root one 1 200000)
echo "== one area with a 200,000-line list (median of $runs)"
single_and_default "$root" one

if [ "${BENCH_LARGE:-0}" = 1 ]; then
  root=$(make_root i10000 200 10000)
  echo "== warm: 200 areas x 10000 entries (median of $runs)"
  compare "$root" 0
fi
echo "load after the benchmark: $(cut -d' ' -f1-3 /proc/loadavg)"
