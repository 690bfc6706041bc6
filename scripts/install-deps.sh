#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, when they are missing.
# Works as root (CI) and as a user with sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format pkg-config ccache lld
  qt6-base-dev qt6-translations-l10n libgl-dev libsodium-dev libcadical-dev
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  libxlsxwriter-dev libzip-dev libical-dev
  xvfb xauth fonts-ipafont-mincho fonts-ipafont-gothic
  poppler-utils imagemagick x11-apps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
