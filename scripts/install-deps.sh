#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need, only those that are missing.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libgumbo-dev libsqlite3-dev libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcrypto++-dev
    xdg-utils locales clang-format
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
