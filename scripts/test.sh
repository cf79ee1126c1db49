#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ with warnings as errors, checks the layout of the
# sources, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
tarvion_install_packages clang-format
bash scripts/check_format.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVION_SANITIZE=ON -DTARVION_TESTS=ON -DTARVION_WERROR=ON
cmake --build build-asan -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd build-asan
ctest --output-on-failure -j"$(nproc)" "$@"
