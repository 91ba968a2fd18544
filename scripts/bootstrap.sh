#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent and
# non-interactive; decides by package (dpkg -s), never by command name.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev ccache
  g++-mingw-w64-x86-64 g++-mingw-w64-i686
  zlib1g-dev libz-mingw-w64-dev
  googletest libbenchmark-dev
  wine wine64 xvfb xauth
  cabextract gcab 7zip libarchive-tools python3 xz-utils unrtf
  libjpeg-turbo-progs imagemagick giflib-tools icoutils fontconfig
  fonts-dejavu-core
  # Wine's own fonts (Marlett draws the caption buttons; the test and run
  # scripts copy it into their prefixes).
  fonts-wine
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  SUDO=sudo
else
  SUDO=
fi

echo "bootstrap: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
