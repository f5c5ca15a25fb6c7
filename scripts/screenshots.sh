#!/usr/bin/env bash
# Pictures of every screen, in English and Vietnamese, light and dark, for
# people to look at: runs quillvane_screenshots (tools/screenshots) on an
# Xvfb of its own (scripts/with-xvfb.sh) with a throw-away profile, and
# lists the PNGs written.
#
#   scripts/screenshots.sh OUTPUT_DIR [BUILD_DIR]
#
# BUILD_DIR defaults to build/ at the top of the checkout and must be a
# configured CMake build with the tests on (QUILLVANE_BUILD_TESTS, the
# default); the target is brought up to date there first. Needs Xvfb
# (scripts/install-deps.sh installs it). Nothing reaches the user's desktop:
# settings and data live in a temporary folder, and the session and system
# buses point at sockets that do not exist. The temporary folder (with the
# program's output) is kept when it fails.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 OUTPUT_DIR [BUILD_DIR]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "$1")
build=$(realpath -m "${2:-$top/build}")
program="$build/tools/screenshots/quillvane_screenshots"

if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "$build is not a configured build; configure one with" >&2
  echo "  cmake -S $top -B $build -G Ninja -DQUILLVANE_BUILD_TESTS=ON" >&2
  exit 2
fi
cmake --build "$build" --target quillvane_screenshots >/dev/null

. "$top/scripts/work-dir.sh"
make_work_dir quillvane-screenshots

mkdir -p "$work/config" "$work/data" "$work/runtime" "$output"
chmod 700 "$work/runtime"
# The program prints the files it wrote; everything else goes to a log.
if ! env -u SESSION_MANAGER \
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-session-bus" \
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/runtime/no-system-bus" \
  LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  "$top/scripts/with-xvfb.sh" "$program" "$output" >"$work/files" 2>"$work/screenshots.log"; then
  echo "quillvane_screenshots failed; see $work/screenshots.log" >&2
  tail -n 20 "$work/screenshots.log" >&2
  exit 1
fi
cat "$work/files"
echo "$(wc -l <"$work/files") pictures in $output"
