#!/usr/bin/env bash
# Builds Quillvane and runs every test (unit, integration, application).
# Extra arguments go to ctest, e.g.  scripts/test.sh -R SecretBytes
# (which still builds everything, then runs only the matching tests).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The Python helpers of the tests leave no byte-code in the checkout.
export PYTHONDONTWRITEBYTECODE=1

build_dir=${QUILLVANE_BUILD_DIR:-build}
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLVANE_WARNINGS_AS_ERRORS="$werror"
cmake --build "$build_dir"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
