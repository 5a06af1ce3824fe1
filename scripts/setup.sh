#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libx11-dev libpng-dev zlib1g-dev libxml2-dev nlohmann-json3-dev libxxhash-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  unifont
  xvfb xautomation imagemagick x11-utils xdotool openbox
  valgrind
  gettext
  libspeechd-dev speech-dispatcher
  emscripten chromium
)
# node and npm for the browser build's tests, unless a node of another origin is already there.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
