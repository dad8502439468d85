#!/usr/bin/env bash
# Installs the Debian packages the project needs, then configures and builds both library
# variants (build/libreaper_KORVANE_FERN_for_7.x.so and build/libreaper_KORVANE_FERN_for_6.x.so).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang
  liblua5.4-dev liblua5.3-dev
  nlohmann-json3-dev libxerces-c-dev rapidjson-dev libcivetweb-dev
  libzip-dev libpugixml-dev libsndfile1-dev libebur128-dev libpcre2-dev
  googletest libgtest-dev libgmock-dev
  python3 python3-openpyxl
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$(nproc)"
}

if [ "${1:-}" != "--source-only" ]; then
  install_packages
  configure_and_build build
fi
