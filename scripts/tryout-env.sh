#!/usr/bin/env bash
# Runs a command inside a try-out profile: a private software TPM and a
# private Secret Service, both keeping their state in PROFILE_DIR, so values
# entered in one try-out run stay openable in the next.
#
#   scripts/tryout-env.sh PROFILE_DIR -- COMMAND [ARGS...]
#
# The command gets:
#   QUILLVANE_TPM_TCTI        the private swtpm (state in PROFILE_DIR/tpm)
#   DBUS_SESSION_BUS_ADDRESS  a private session bus with gnome-keyring
#                             (keyrings in PROFILE_DIR/keyring)
#   XDG_DATA_HOME             PROFILE_DIR/data, so the vault database is the
#                             profile's own, never the real one
#
# The keyring is always the profile's own, even when the desktop runs a
# Secret Service: the try-out key's blob must not land in the user's real
# keyring, where a later normal run would find it and fail on the real TPM.
# Everything started here is stopped by pid when the command ends.
set -euo pipefail

if [ $# -lt 3 ] || [ "$2" != "--" ]; then
  echo "usage: $0 PROFILE_DIR -- COMMAND [ARGS...]" >&2
  exit 2
fi
profile=$(realpath -m "$1")
shift 2

mkdir -p "$profile/tpm" "$profile/keyring" "$profile/data" "$profile/run"
chmod 700 "$profile" "$profile/run"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -f "$profile/run/bus"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# swtpm on two consecutive loopback ports (data, then control), drawn below
# the kernel's ephemeral range; retried if another program wins the race.
swtpm_started=""
for _ in $(seq 1 20); do
  port=$((10000 + RANDOM % 22000))
  port_is_free "$port" && port_is_free $((port + 1)) || continue
  swtpm socket --tpm2 --tpmstate dir="$profile/tpm" \
    --server type=tcp,port="$port",bindaddr=127.0.0.1 \
    --ctrl type=tcp,port=$((port + 1)),bindaddr=127.0.0.1 \
    --flags not-need-init,startup-clear >>"$profile/tpm/swtpm.log" 2>&1 &
  swtpm_pid=$!
  for _ in $(seq 1 100); do
    if ! kill -0 "$swtpm_pid" 2>/dev/null; then break; fi
    if ! port_is_free $((port + 1)); then swtpm_started=yes; break; fi
    sleep 0.05
  done
  if [ -n "$swtpm_started" ]; then
    pids+=("$swtpm_pid")
    break
  fi
  kill "$swtpm_pid" 2>/dev/null || true
  wait "$swtpm_pid" 2>/dev/null || true
done
if [ -z "$swtpm_started" ]; then
  echo "Could not start the software TPM; see $profile/tpm/swtpm.log" >&2
  exit 1
fi

# A session bus with no service directories (nothing is activated behind our
# back) and gnome-keyring's Secret Service on it. --unlock creates the login
# keyring, the default collection, with a password that only guards this
# try-out's keyring.
bus_address="unix:path=$profile/run/bus"
cat >"$profile/run/session-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>$bus_address</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
rm -f "$profile/run/bus"
dbus-daemon --config-file="$profile/run/session-bus.conf" --nofork --nopidfile \
  >>"$profile/run/dbus.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  [ -S "$profile/run/bus" ] && break
  sleep 0.05
done

printf 'quillvane-tryout' | env DBUS_SESSION_BUS_ADDRESS="$bus_address" HOME="$profile/keyring" \
  XDG_DATA_HOME="$profile/keyring/data" XDG_CONFIG_HOME="$profile/keyring/config" \
  XDG_RUNTIME_DIR="$profile/run" \
  gnome-keyring-daemon --foreground --components=secrets --unlock >>"$profile/run/gnome-keyring.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  if DBUS_SESSION_BUS_ADDRESS="$bus_address" gdbus call --session --dest org.freedesktop.DBus \
       --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
       org.freedesktop.secrets 2>/dev/null | grep -q true; then
    break
  fi
  sleep 0.05
done


export QUILLVANE_TPM_TCTI="swtpm:host=127.0.0.1,port=$port"
export DBUS_SESSION_BUS_ADDRESS="$bus_address"
export XDG_DATA_HOME="$profile/data"
status=0
"$@" || status=$?
exit "$status"
