#!/usr/bin/env bash
# Builds Quillvane and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (a Debug tree of its own, build-asan) and runs
# the tests: the core's, the application's QTest suites, the fuzz corpora
# and the crash test. Any report fails the test that made it.
# Extra arguments go to ctest, e.g.  scripts/sanitize.sh -L core
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export PYTHONDONTWRITEBYTECODE=1

build_dir=${QUILLVANE_SANITIZE_BUILD_DIR:-build-asan}
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLVANE_SANITIZE=address,undefined \
  -DQUILLVANE_BUILD_BENCHMARKS=OFF -DQUILLVANE_WARNINGS_AS_ERRORS="$werror"
cmake --build "$build_dir"

# Leaks count (LeakSanitizer), except the library leaks that
# scripts/lsan-suppressions.txt names.
asan=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The crash test's kills are the same under the sanitizers; fewer will do.
export QUILLVANE_CRASH_KILLS=${QUILLVANE_CRASH_KILLS:-150}
# The tests that reach a suppressed library leak run with the full unwinder:
# glib and Qt have no frame pointers, and only a full stack names the
# function suppressed (it costs too much for the whole suite). They are the
# Secret Service tests and the D-Bus tray's.
full_unwind='^KeychainStore|^test_app_tray_status_notifier$'
ASAN_OPTIONS=$asan ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -E "$full_unwind" "$@"
ASAN_OPTIONS=$asan:fast_unwind_on_malloc=0 \
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -R "$full_unwind" "$@"
