#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent and quick when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev fonts-dejavu-core
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev ca-certificates zlib1g-dev
  libcpp-httplib-dev libboost-dev libsqlite3-dev libssl-dev libcli11-dev libutf8proc-dev
  postgresql libpq-dev wrk
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  tiled
  dpkg-dev file lintian desktop-file-utils appstream curl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
