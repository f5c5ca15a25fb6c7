#!/usr/bin/env bash
# The screens' speed under X, in one run (see UiBenchmark.cpp): starts an
# Xvfb of its own (scripts/with-xvfb.sh) and a try-out profile (software
# TPM, private Secret Service) in a temporary folder, and runs bench_ui
# there against the quillvane binary of the same build.
#
#   bench/ui/run.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/ at the top of the checkout; build the
# bench_ui target there first. RUNS: launches of each kind (default 5).
# Everything started here is stopped by pid when it ends; the temporary
# folder (the application's output in bench/quillvane.log) is kept when the
# benchmark fails.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$top/build}")
runs=${2:-5}
for program in "$build/bench/ui/bench_ui" "$build/app/quillvane"; do
  if [ ! -x "$program" ]; then
    echo "$program is missing: cmake --build $build --target bench_ui" >&2
    exit 2
  fi
done

. "$top/scripts/work-dir.sh"
make_work_dir quillvane-uibench

"$top/scripts/with-xvfb.sh" "$top/scripts/tryout-env.sh" "$work/profile" -- \
  "$build/bench/ui/bench_ui" "$build/app/quillvane" "$work/bench" "$runs"
