#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build folder of their own and
# runs each, one at a time on one core, for the given number of seconds.
#   fuzz/run-fuzzers.sh <seconds> [target...]
# Targets: DisplayDecoder, ConverterReader, SkinDecode; no target: all three.
# FUZZ_BUDGET=real runs the binaries with the program's own pixel budget under
# -rss_limit_mb=1024 -timeout=2, so an input that is slow or greedy counts as
# a finding; the default (small) budget keeps every input fast.
# FUZZ_BUILD_DIR overrides the build folder (default build-fuzz).
# Findings land in <build>/findings-<target>[-real]/; new corpus entries in
# <build>/corpus-<target>/. Exit status 1 when any target failed.
set -euo pipefail
seconds=${1:?usage: run-fuzzers.sh <seconds-per-target> [target...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
budget=${FUZZ_BUDGET:-small}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(DisplayDecoder ConverterReader SkinDecode)

CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja \
  -DQUORVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

limits=(-timeout=10 -rss_limit_mb=2048)
suffix=""
if [[ "$budget" == real ]]; then
  # Fork mode keeps fuzzing past a slow or greedy input; each is kept in the
  # findings folder and replayed alone at the end, since on a loaded machine
  # a wall-clock timeout may not reproduce.
  limits=(-timeout=2 -rss_limit_mb=1024 -fork=1 -ignore_timeouts=1 -ignore_ooms=1)
  suffix="_real_budget"
fi

status=0
for target in "${targets[@]}"; do
  area=imaging
  [[ "$target" == SkinDecode ]] && area=skinengine
  corpus="$build/corpus-$target"
  findings="$build/findings-$target${suffix:+-real}"
  log="$build/$target$suffix.log"
  mkdir -p "$corpus" "$findings"
  echo "== $target ($budget budget) for ${seconds}s"
  if ! "$build/$area/${area}_fuzz_$target$suffix" -max_total_time="$seconds" "${limits[@]}" \
      -print_final_stats=1 -artifact_prefix="$findings/" \
      "$corpus" "$root/fuzz/$area/corpus" "$root/fuzz/$area/regressions" 2>"$log"; then
    status=1
    echo "   FAILED: see $log and $findings/"
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb|new_units_added)|^(==|SUMMARY)" \
    "$log" | sed 's/^/   /' || true
  grep -E "^#[0-9]+: cov: " "$log" | tail -1 | sed 's/^/   last: /' || true
  for finding in "$findings"/*; do
    [ -f "$finding" ] || continue
    if "$build/$area/${area}_fuzz_$target$suffix" "${limits[@]:0:2}" "$finding" \
        >/dev/null 2>&1; then
      echo "   did not reproduce alone: $finding"
    else
      status=1
      echo "   REPRODUCES: $finding"
    fi
  done
done
exit $status
