#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Korvelin need. Safe to run again: it installs
# only what is missing. Works as root or through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git clang libclang-rt-dev
    libsdl2-dev libepoxy-dev libsdl2-ttf-dev libsdl2-image-dev libvorbis-dev
    nlohmann-json3-dev libcurl4-openssl-dev libicu-dev libsecret-1-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcpp-httplib-dev libssl-dev openssl
    libgl1-mesa-dri libegl1 libgl1
    xvfb xauth xdotool python3
    fonts-inter fonts-noto-core fonts-dejavu-core fonts-symbola fonts-droid-fallback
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

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
