#!/usr/bin/env bash
# Builds Quillvane (if needed) and starts it. Arguments go to the application.
#
# With a TPM the user may open (/dev/tpmrm0 readable and writable, or one
# named by QUILLVANE_TPM_TCTI), Quillvane starts normally on the real vault.
# Without one it starts in a try-out profile: a software TPM, its own keyring
# and its own vault database, all kept in one folder apart from the real
# vault, so values entered there stay openable from one try-out to the next.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The polkit action that asks for the user's password before a value is
# opened. The one step besides apt that needs root.
policy=data/com.orvandel.zem-secret.policy
installed_policy=/usr/share/polkit-1/actions/com.orvandel.zem-secret.policy
if ! cmp -s "$policy" "$installed_policy"; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing the polkit action to $installed_policy"
  $SUDO install -D -m 0644 "$policy" "$installed_policy"
fi

build_dir=${QUILLVANE_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target quillvane
binary="$build_dir/app/quillvane"

tpm=/dev/tpmrm0
if [ -n "${QUILLVANE_TPM_TCTI:-}" ] || { [ -r "$tpm" ] && [ -w "$tpm" ]; }; then
  exec "$binary" "$@"
fi

profile="${XDG_DATA_HOME:-$HOME/.local/share}/quillvane-tryout"
if [ -e "$tpm" ]; then
  group=$(stat -c %G "$tpm")
  echo "Your user may not use the TPM at $tpm. To use it, add yourself to the"
  echo "\"$group\" group (sudo usermod -aG $group \$USER) and log in again."
else
  echo "No usable TPM 2.0 was found on this computer ($tpm is missing)."
fi
cat <<MESSAGE
Quillvane now runs in a try-out profile with a software TPM. Everything of
the try-out (software TPM state, keyring, vault database) lives in
  $profile
and nothing of it touches the real vault. Remove the try-out with
  rm -rf '$profile'
MESSAGE
exec scripts/tryout-env.sh "$profile" -- "$binary" "$@"
