#!/usr/bin/env bash
# Runs a command on an Xvfb of its own (1920x1080x24, a display number of
# Xvfb's choosing), with DISPLAY set to it, QT_QPA_PLATFORM=xcb and no
# Wayland display; stops the server by pid when the command ends and exits
# with the command's status.
#
#   scripts/with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is missing: run scripts/install-deps.sh (package xvfb)" >&2
  exit 2
fi

run=$(mktemp -d "${TMPDIR:-/tmp}/quillvane-xvfb.XXXXXX")
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The display number, written to fd 3 once the server listens. -noreset:
# otherwise the server resets each time its last client leaves, and a client
# connecting just then is refused.
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$run/display" ] && break
  sleep 0.05
done
if [ ! -s "$run/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$run/xvfb.log" >&2
  exit 1
fi

export DISPLAY=":$(head -n1 "$run/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
