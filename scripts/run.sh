#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulator in build/, starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
tarvion_install_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVION_SANITIZE=OFF -DTARVION_TESTS=OFF
cmake --build build -j"$(nproc)"
exec ./build/tarvion "$@"
