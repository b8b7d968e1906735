#!/usr/bin/env bash
# Runs every fuzz target built in the fuzz build directory for a while:
#   tools/fuzz.sh BUILD_DIR SECONDS [TARGET...]
# New inputs go to BUILD_DIR/corpus/<name> (the checked-in seeds in
# tests/fuzz/corpus/<name> are read, never written); a crash or an oracle
# failure leaves its input in BUILD_DIR/artifacts/<name>/ and fails the run.
# Targets run at the lowest priority, so other work on the machine goes first.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$top"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

failed=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name" "$top/tests/fuzz/corpus/$name"
  echo "== $target for $seconds s"
  if ! nice -n 19 "$build/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$name/" \
      "$build/corpus/$name" "$top/tests/fuzz/corpus/$name" 2>"$build/$target.log"; then
    failed+=("$target")
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' "$build/$target.log" || true
  tail -n 1 "$build/$target.log"
done
if ((${#failed[@]} > 0)); then
  echo "Findings in: ${failed[*]} (inputs under $build/artifacts, logs $build/<target>.log)" >&2
  exit 1
fi
