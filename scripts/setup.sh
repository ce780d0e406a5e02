#!/usr/bin/env bash
# Installs the Debian packages Corvanel builds with (when any is missing) and configures and builds
# the project in build/. Sourced by run.sh and test.sh.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# qt6-webengine-dev brings the browser engine of the page preview (the build leaves the preview out
# without it: -DCORVANEL_WITH_WEBENGINE=OFF).
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev libgl-dev libgtest-dev
          libgmock-dev libbenchmark-dev ${CORVANEL_EXTRA_PACKAGES:-})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
build=${CORVANEL_BUILD_DIR:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CORVANEL_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel
