#!/usr/bin/env bash
# Installs everything Quillvane needs to build, run and test on Debian 12.
# Used by the README commands and by CI, so the two never drift apart.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # core libraries
  libsqlite3-dev sqlite3 libssl-dev libicu-dev nlohmann-json3-dev
  # application
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev libgl-dev
  libxcb1-dev libxcb-screensaver0-dev libxcb-keysyms1-dev
  # key custody: TPM, Secret Service, polkit
  libtss2-dev swtpm swtpm-tools libsecret-1-dev libglib2.0-dev
  libpolkit-gobject-1-dev polkitd dbus dbus-x11 gnome-keyring
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth xclip xdotool
  python3 python3-cryptography python3-dbusmock
  # fuzzing (libFuzzer is clang's) and readable sanitizer stack traces
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
