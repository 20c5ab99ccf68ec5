#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those missing.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev qt6-charts-dev libgl-dev
          libgtest-dev libbenchmark-dev fonts-dejavu-core
          libpng-dev libjpeg-dev libgif-dev libcli11-dev libgdal-dev
          qt6-image-formats-plugins qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
          xvfb xauth libgl1-mesa-dri
          libavcodec-dev libavformat-dev libswscale-dev libavutil-dev pkg-config
          pybind11-dev python3-dev python3-numpy python3-pytest
          python3-dask python3-distributed python3-matplotlib)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
