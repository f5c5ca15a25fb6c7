#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) and runs each
# for a while:
#   scripts/fuzz.sh [SECONDS [TARGET...]]     30 s each, every target
# e.g. scripts/fuzz.sh 600 backup_payload. A target reads its committed
# corpus fuzz/corpus/TARGET and writes what it learns to
# build-fuzz/fuzz-work/TARGET. An input that breaks a property is saved as
# build-fuzz/fuzz-artifacts/TARGET-crash-*: once the bug is fixed, add it to
# the corpus as regression-<what it shows>, where every test build replays
# it (ctest -L fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
all_targets=(dotenv recovery_codes secret_detector backup_file backup_payload sealed_value hotkey_settings)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all_targets[@]}"); fi

bash scripts/install-deps.sh

build_dir=${QUILLVANE_FUZZ_BUILD_DIR:-build-fuzz}
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLVANE_BUILD_FUZZERS=ON -DQUILLVANE_BUILD_APP=OFF -DQUILLVANE_BUILD_TESTS=OFF \
  -DQUILLVANE_BUILD_BENCHMARKS=OFF -DQUILLVANE_WARNINGS_AS_ERRORS="$werror" >/dev/null
cmake --build "$build_dir" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build_dir/fuzz-artifacts"
failed=0
for target in "${targets[@]}"; do
  work="$build_dir/fuzz-work/$target"
  log="$build_dir/fuzz-work/$target.log"
  mkdir -p "$work"
  status=0
  "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build_dir/fuzz-artifacts/$target-" \
    "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: ${runs:-?} runs in ${seconds} s, no finding"
  else
    failed=$((failed + 1))
    echo "fuzz $target: FAILED after ${runs:-?} runs (exit $status); the end of $log:"
    tail -40 "$log"
  fi
done
echo "fuzz: $(( ${#targets[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
