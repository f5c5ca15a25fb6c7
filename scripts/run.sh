#!/usr/bin/env bash
# Builds Quillvane (if needed) and starts it. Arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${QUILLVANE_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target quillvane
exec "$build_dir/app/quillvane" "$@"
